/*
 * Wraps Qt's file dialogs behind a one-shot stored answer: when setNextAnswer has run, the next
 * dialog call returns that path without showing anything and clears it. saveFile records its
 * suggested path first, so lastSuggestion reports it whether a dialog or a stored answer replied.
 */
#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStringList>

#include <optional>

namespace FileDialogs {
namespace {
std::optional<QString>& nextAnswer() {
    static std::optional<QString> answer;
    return answer;
}

std::optional<QString> takeAnswer() {
    // The answer is copied before reset so it is used exactly once; an empty string still counts
    // as an answer and reads as a cancel.
    std::optional<QString> answer = nextAnswer();
    nextAnswer().reset();
    return answer;
}

QString& suggestion() {
    static QString path;
    return path;
}

// Builds one wildcard per format the Qt image reader supports, for example "*.png *.jpg", followed
// by a catch-all filter.
QString pictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Imagens (%1);;Todos os arquivos (*)")
        .arg(patterns.join(QLatin1Char(' ')));
}
} // namespace

QString openPicture(QWidget* parent, const QString& caption) {
    if (const auto answer = takeAnswer())
        return *answer;
    return QFileDialog::getOpenFileName(parent, caption, {}, pictureFilter());
}

QString openFile(QWidget* parent, const QString& caption, const QString& filter) {
    if (const auto answer = takeAnswer())
        return *answer;
    return QFileDialog::getOpenFileName(parent, caption, {}, filter);
}

QString saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                 const QString& filter) {
    // The suggestion is stored before the stored answer is checked, so tests can inspect it even
    // when no dialog appears.
    suggestion() = suggested;
    if (const auto answer = takeAnswer())
        return *answer;
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString lastSuggestion() {
    return suggestion();
}

void setNextAnswer(const QString& path) {
    nextAnswer() = path;
}
bool hasNextAnswer() {
    return nextAnswer().has_value();
}
void clearNextAnswer() {
    nextAnswer().reset();
}

} // namespace FileDialogs
