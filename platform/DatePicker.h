#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

// The program's date picker: a date edit in the Brazilian short date (dd/MM/yyyy) with a calendar
// to choose from, into which a date can also be typed. A click selects the part of the date under
// the pointer; typed digits replace that part and move on to the next one when it is complete (two
// digits of a day or month, four of a year), so "05012025" and "05/01/2025" both give 05/01/2025;
// a separator typed after an incomplete part completes it ("5/1/2025"); a year of two digits is
// of this century ("5/1/25"). The date follows every digit typed. A day that the month shown
// cannot hold waits for the month typed after it (31 typed while February is shown).
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QDate date, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A date being typed: the part typed into, its digits so far and the day, month and year it
    // makes (a part not typed yet keeps the shown one).
    struct Typing {
        bool active = false;
        int part = -1;
        QString digits;
        int day = 0, month = 0, year = 0;
    };

    bool isDatePart(int part) const;
    void typeDigit(QChar digit);
    void completePart();
    void showTyped();
    void stopTyping();

    Typing typing_;
};
