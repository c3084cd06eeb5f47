#include "platform/ScreenMessages.h"

#include "platform/Modal.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QString captionOr(const QString& caption) {
    return caption.isNull() ? QApplication::applicationName() : caption;
}

void showBox(QMessageBox::Icon icon, const QString& text, const QString& caption,
             const QString& detail) {
    auto* box = new QMessageBox(icon, captionOr(caption), text, QMessageBox::Ok,
                                QApplication::activeWindow());
    if (!detail.isEmpty())
        box->setDetailedText(detail);
    execModal(box);
}
} // namespace

void ScreenMessages::information(const QString& text, const QString& caption,
                                 const QString& detail) {
    showBox(QMessageBox::Information, text, caption, detail);
}

void ScreenMessages::warning(const QString& text, const QString& caption, const QString& detail) {
    showBox(QMessageBox::Warning, text, caption, detail);
}

void ScreenMessages::error(const QString& text, const QString& caption, const QString& detail) {
    showBox(QMessageBox::Critical, text, caption, detail);
}

bool ScreenMessages::question(const QString& text, const QString& caption) {
    return QMessageBox::question(QApplication::activeWindow(), captionOr(caption), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
