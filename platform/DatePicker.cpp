/*
 * Turns QDateEdit into a picker that accepts typed dates part by part. keyPressEvent takes plain
 * digits and separators. typeDigit gathers digits into typing_ for the current part, completePart
 * checks the part and moves on, and showTyped pushes the day, month and year built so far into the
 * widget. typing_ is the only shared state: any other key, a loss of focus or a mouse press on the
 * inner line edit clears it, so the next digit starts again from the date shown.
 */
#include "platform/DatePicker.h"

#include "platform/BrFormat.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isDateSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-');
}

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_AltGr || key == Qt::Key_Meta;
}
} // namespace

// The display format fixes the part order day, month, year; the switches in typeDigit and
// completePart rely on it by treating every part other than day and month as the year.
DatePicker::DatePicker(QDate date, QWidget* parent) : QDateEdit(date, parent) {
    setLocale(br::locale());
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    // The clicks reach the edit inside; the keys reach the picker itself.
    lineEdit()->installEventFilter(this);
}

bool DatePicker::isDatePart(int part) const {
    if (part < 0 || part >= sectionCount())
        return false;
    const Section s = sectionAt(part);
    return s == DaySection || s == MonthSection || s == YearSection;
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Only unmodified single-character keys on an editable picker are taken over; shortcuts such
    // as Ctrl+C reach QDateEdit untouched.
    if (!isReadOnly() && plain && text.size() == 1) {
        const QChar c = text.front();
        if (isAsciiDigit(c) && isDatePart(currentSectionIndex())) {
            typeDigit(c);
            event->accept();
            return;
        }
        // A separator is swallowed only while typing; otherwise it falls through to QDateEdit's
        // own handling.
        if (isDateSeparator(c) && typing_.active) {
            // After a complete part the picker is already on the next one.
            if (!typing_.digits.isEmpty()) {
                completePart();
                showTyped();
            }
            event->accept();
            return;
        }
    }
    // A modifier pressed alone, such as Shift before a digit, must not end the typing, or the next
    // digit would restart the part from the shown date.
    if (!isModifierKey(event->key()))
        stopTyping();
    QDateEdit::keyPressEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    stopTyping();
    QDateEdit::focusOutEvent(event);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press may move the caret to another part, so the typing state is dropped before
            // the release selects that part.
            stopTyping();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The caret was put into a part of the date by the press: the part is selected, so
            // that typing replaces it.
            if (!lineEdit()->hasSelectedText() && isDatePart(currentSectionIndex()))
                setSelectedSection(currentSection());
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::typeDigit(QChar digit) {
    const int part = currentSectionIndex();
    // Starting or switching parts takes a snapshot of the shown date, so the parts not typed keep
    // their values.
    if (!typing_.active || typing_.part != part) {
        const QDate shown = date();
        typing_ = {true, part, {}, shown.day(), shown.month(), shown.year()};
    }
    typing_.digits += digit;
    const int value = typing_.digits.toInt();
    bool complete = false;
    switch (sectionAt(part)) {
    case DaySection:
        typing_.day = value;
        // A day is complete after two digits, or after a first digit above 3, which no second
        // digit can extend: "4" jumps to the month at once, while "3" waits for "30" or "31".
        complete = typing_.digits.size() == 2 || value > 3;
        break;
    case MonthSection:
        typing_.month = value;
        // Months behave the same way with 1 as the limit: "2" completes February, while "1" waits
        // for "10", "11" or "12".
        complete = typing_.digits.size() == 2 || value > 1;
        break;
    default: // the year; one or two digits are a year of this century, three wait for the fourth
        // "2" gives 2002, "25" gives 2025, "202" leaves the year as it was, and "2025" sets 2025;
        // a value of 0 such as "00" keeps the previous year.
        if (typing_.digits.size() <= 2 && value > 0)
            typing_.year = 2000 + value;
        else if (typing_.digits.size() == 4 && value > 0)
            typing_.year = value;
        complete = typing_.digits.size() == 4;
        break;
    }
    if (complete)
        completePart();
    showTyped();
}

void DatePicker::completePart() {
    const QDate shown = date();
    switch (sectionAt(typing_.part)) {
    case DaySection:
        // An impossible day such as "00" or "39" falls back to the shown day rather than being
        // kept.
        if (typing_.day < 1 || typing_.day > 31)
            typing_.day = shown.day();
        break;
    case MonthSection:
        if (typing_.month < 1 || typing_.month > 12)
            typing_.month = shown.month();
        break;
    default:
        break;
    }
    typing_.digits.clear();
    // After the year there is no next part, so the part stays and the next digit starts a new year
    // in it.
    if (isDatePart(typing_.part + 1))
        ++typing_.part;
}

void DatePicker::showTyped() {
    const QDate shown = date();
    // A month still being typed or out of range, such as "0", shows the current month meanwhile.
    const int month = typing_.month >= 1 && typing_.month <= 12 ? typing_.month : shown.month();
    const QDate first(typing_.year, month, 1);
    // A year that QDate cannot hold leaves the widget unchanged.
    if (!first.isValid())
        return;
    const int days = first.daysInMonth();
    // The shown day is clamped to the month, but typing_.day keeps the typed value: 31 shows as 28
    // under February 2025 and returns to 31 once a 31-day month is typed.
    const int day = std::min(typing_.day >= 1 ? typing_.day : shown.day(), days);
    setDate(QDate(typing_.year, month, day));
    // setDate moves the selection, so the part being typed is reselected for the next key to
    // replace.
    setSelectedSection(sectionAt(typing_.part));
}

void DatePicker::stopTyping() {
    typing_ = {};
}
