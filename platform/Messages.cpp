#include "platform/Messages.h"

#include "platform/Error.h"

#include <QApplication>
#include <QMessageBox>

namespace {
std::unique_ptr<Messages>& current() {
    static std::unique_ptr<Messages> service = std::make_unique<ScreenMessages>();
    return service;
}

QString captionOr(const QString& caption) {
    return caption.isNull() ? QApplication::applicationName() : caption;
}

void showBox(QMessageBox::Icon icon, const QString& text, const QString& caption,
             const QString& detail) {
    QMessageBox box(icon, captionOr(caption), text, QMessageBox::Ok, QApplication::activeWindow());
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    box.exec();
}
} // namespace

Messages& Messages::instance() {
    return *current();
}

std::unique_ptr<Messages> Messages::install(std::unique_ptr<Messages> messages) {
    std::swap(current(), messages);
    return messages;
}

void showError(const std::exception& e) {
    Messages::instance().error(errorText(e));
}

bool guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
}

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
