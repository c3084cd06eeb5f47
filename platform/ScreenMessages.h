#pragma once

#include "platform/Messages.h"

// Message boxes on the screen, parented to the active window.
class ScreenMessages : public Messages {
public:
    void information(const QString& text, const QString& caption, const QString& detail) override;
    void warning(const QString& text, const QString& caption, const QString& detail) override;
    void error(const QString& text, const QString& caption, const QString& detail) override;
    bool question(const QString& text, const QString& caption) override;
};
