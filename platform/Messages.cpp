#include "platform/Messages.h"

#include "platform/Error.h"

#include <QtGlobal>

namespace {
// Messages written to the log, for programs without windows.
class LogMessages : public Messages {
public:
    void information(const QString& text, const QString& caption, const QString& detail) override {
        write("informação", text, caption, detail);
    }
    void warning(const QString& text, const QString& caption, const QString& detail) override {
        write("aviso", text, caption, detail);
    }
    void error(const QString& text, const QString& caption, const QString& detail) override {
        write("erro", text, caption, detail);
    }
    bool question(const QString& text, const QString& caption) override {
        write("pergunta (respondida Não)", text, caption, {});
        return false;
    }

private:
    static void write(const char* kind, const QString& text, const QString& caption,
                      const QString& detail) {
        qWarning("%s: %s%s%s", kind,
                 qUtf8Printable(caption.isEmpty() ? text : caption + QStringLiteral(": ") + text),
                 detail.isEmpty() ? "" : " — ", qUtf8Printable(detail));
    }
};

std::unique_ptr<Messages>& installed() {
    static std::unique_ptr<Messages> service;
    return service;
}

std::unique_ptr<Messages>& fallback() {
    static std::unique_ptr<Messages> service = std::make_unique<LogMessages>();
    return service;
}
} // namespace

Messages& Messages::instance() {
    return installed() ? *installed() : *fallback();
}

std::unique_ptr<Messages> Messages::install(std::unique_ptr<Messages> messages) {
    std::swap(installed(), messages);
    return messages;
}

void Messages::setFallback(std::unique_ptr<Messages> messages) {
    fallback() = messages ? std::move(messages) : std::make_unique<LogMessages>();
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
