#pragma once

#include "platform/TypeName.h"

#include <QString>
#include <stdexcept>

// An error the application's standard error box shows: a Portuguese text for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }
    // The class name the activation guards report ("Exception class name = ").
    virtual QString className() const { return QStringLiteral("Error"); }

private:
    QString message_;
};

// Text of any exception, for the standard error box.
inline QString errorText(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Error*>(&e))
        return own->message();
    return QString::fromLocal8Bit(e.what());
}

// The class name of any exception, for messages that name it: the program's own errors give
// theirs, the others their type's name.
inline QString errorClassName(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Error*>(&e))
        return own->className();
    return readableTypeName(typeid(e));
}
