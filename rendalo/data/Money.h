#pragma once

#include "platform/Error.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// An amount of reais, exact to the ten-thousandth (the scale of the stored money columns).
// Arithmetic that would leave the range of the type throws Error instead of wrapping around.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(qint64 cents) {
        qint64 units = 0;
        if (__builtin_mul_overflow(cents, qint64(100), &units))
            overflow();
        return Money(units);
    }

    // Reads Brazilian notation: optional sign and "R$", full stops between thousands, a comma
    // before at most four decimals ("1.234,56", "-0,5", "1234"). Nothing for other text, nor for
    // an amount too large for the type.
    static std::optional<Money> parse(const QString& text);

    constexpr qint64 units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }

    constexpr Money operator+(Money o) const {
        qint64 units = 0;
        if (__builtin_add_overflow(units_, o.units_, &units))
            overflow();
        return Money(units);
    }
    constexpr Money operator-(Money o) const {
        qint64 units = 0;
        if (__builtin_sub_overflow(units_, o.units_, &units))
            overflow();
        return Money(units);
    }
    constexpr Money operator-() const { return Money() - *this; }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

    // Two decimals after a comma, no thousands separator: "1234,56", "-0,05".
    QString toString() const;
    // Display format of the platform's float formatting, with Brazilian separators whatever
    // the machine's locale: "###,###,###0.00" and ",0.00;-,0.00" give "1.234,56", "R$ 0.00"
    // gives "R$ 1234,56". Sections split by ";" are positive;negative;zero.
    QString format(const QString& pattern) const;

private:
    constexpr explicit Money(qint64 units) : units_(units) {}
    [[noreturn]] static void overflow();
    qint64 units_ = 0;
};

Q_DECLARE_METATYPE(Money)
