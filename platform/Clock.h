#pragma once

#include <QDate>
#include <QDateTime>

// Today and now, replaceable so that tests choose the day.
class Clock {
public:
    static QDateTime now();
    static QDate today();
    // Fixes the clock at a moment (tests); an invalid value restores the real clock.
    static void setFixed(const QDateTime& moment);
};
