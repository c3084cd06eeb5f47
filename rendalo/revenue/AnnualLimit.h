#pragma once

#include "rendalo/data/Money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <span>

class TDM;

// The micro-entrepreneur's gross-revenue limit as the law sets it from a year on: the limit of a
// whole year, the limit per month of activity (the year the business opens gets one for each
// month from the opening month to December), and how far above the limit (in percent) the
// business stays MEI until the end of the year, paying on the excess; beyond it the status is
// lost from the start of the year.
struct LimitRule {
    int fromYear;
    Money annual;
    Money monthly;
    int toleratedPercent;
};

// The limits, oldest first. A new value set by law is one more line, from the year it applies;
// a year before the first line takes the first line.
inline constexpr LimitRule kLimitRules[] = {
    {2018, Money::fromCents(8'100'000), Money::fromCents(675'000), 20},
};

// The line of the rules that applies to the year.
const LimitRule& limitRuleFor(int year, std::span<const LimitRule> rules = kLimitRules);

// Where the year's revenue stands against its limit.
enum class LimitBand {
    Within,          // at most the limit
    ToleratedExcess, // above it, by at most the tolerated percent
    Excess,          // above the tolerance: the MEI status is lost for the whole year
};

// The colour of a share of the limit: green below 80 %, amber from 80 % up to the limit
// itself, red above the limit.
enum class LimitColour { Green, Amber, Red };

// The mark a posting made the year's revenue pass (the most serious one when it passed several).
enum class LimitAlert { None, Near, Over, FarOver };

// The year's revenue against its limit, with the projection to December at the year's pace.
struct LimitStatus {
    int year = 0;
    LimitRule rule{};
    Money revenue;
    // The limit of the year: the annual one, or the monthly one times the months of activity in
    // the year the business opened; zero for a year that ended before the business opened.
    Money limit;
    // Months of activity in the year: 12, or from the opening month to December.
    int activityMonths = 12;
    // Of those, the months gone by, the current one included (all of them for a past year, none
    // for a year to come).
    int elapsedMonths = 0;
    // The revenue at its monthly pace so far times the months of activity, to the cent; the
    // revenue itself while no month has gone by.
    Money projection;
    bool beforeOpening = false;
    LimitBand band = LimitBand::Within;
    LimitColour colour = LimitColour::Green;
    LimitColour projectionColour = LimitColour::Green;

    // "R$ 64.800,00".
    QString revenueText() const;
    QString limitText() const;
    QString projectionText() const;
    // The share of the limit used, to a tenth of a percent and never rounded up: "80,0 %";
    // "—" when there is no limit.
    QString shareText() const;
    QString projectionShareText() const;
    // The share in tenths of a percent (rounded down); none when there is no limit.
    std::optional<qint64> sharePermille() const;
    // "dentro do limite", "excesso até 20 %", "excesso acima de 20 %"; for a year before the
    // business opened, "ano anterior à abertura da empresa".
    QString bandText() const;
};

// The status of a year's revenue: the limit from the rules and the opening date (none: the
// business was open before the year began), the projection counted from today.
LimitStatus limitStatus(int year, const Money& revenue, const std::optional<QDate>& opening,
                        const QDate& today, std::span<const LimitRule> rules = kLimitRules);

// The year's revenue: the sum of its postings' summary rows; zero when it has none.
Money yearRevenue(TDM& dm, int year);
// The date the business opened, from the company's row; none when the row or the date is
// missing.
std::optional<QDate> openingDate(TDM& dm);
// The year's status from the database, today being the clock's day.
LimitStatus readLimitStatus(TDM& dm, int year);

// Which mark the year's revenue passed in going from `before` to the revenue of `after`: 80 % of
// the limit reached, the limit exceeded, the tolerance exceeded; None when it passed none (also
// when it stood past the mark already, and for a year before the business opened).
LimitAlert crossedMark(const Money& before, const LimitStatus& after);
// The warning shown at the posting that passed the mark.
QString alertMessage(LimitAlert alert, const LimitStatus& status);
