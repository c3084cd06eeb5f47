#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>

// Every message box of the program goes through here; tests install a scripted replacement that
// records each text and answers questions from a queue. A detail text, when given, says what lies
// behind the message (the file and the reason) for whoever has to set things right; the box
// shows it on request.
class Messages {
public:
    virtual ~Messages() = default;

    virtual void information(const QString& text, const QString& caption = {},
                             const QString& detail = {}) = 0;
    virtual void warning(const QString& text, const QString& caption = {},
                         const QString& detail = {}) = 0;
    virtual void error(const QString& text, const QString& caption = {},
                       const QString& detail = {}) = 0;
    // A Yes/No question; true for Yes.
    virtual bool question(const QString& text, const QString& caption = {}) = 0;

    static Messages& instance();
    // Replaces the service; returns the one it replaced (empty when none was installed).
    static std::unique_ptr<Messages> install(std::unique_ptr<Messages> messages);
    // The service used while none is installed. Without one, messages go to the log and every
    // question is answered No (a program without windows).
    static void setFallback(std::unique_ptr<Messages> messages);
};

// The application's standard error box for an exception that ended an action.
void showError(const std::exception& e);

// Runs an action the way an event handler runs: an exception ends the action and reaches the user
// through the standard error box. Returns false when the action failed.
bool guarded(const std::function<void()>& action);
