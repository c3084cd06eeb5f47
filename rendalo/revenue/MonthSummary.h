#pragma once

#include "rendalo/data/Money.h"

#include <QString>

#include <array>
#include <optional>

class TDM;

// The largest gross revenue of a month for a micro-entrepreneur: R$ 6.750,00.
inline constexpr Money kMonthlyMaximum = Money::fromCents(675'000);

// Where a month's total stands against kMonthlyMaximum.
enum class MonthLimit { Below, AtOrOver };

// The revenue of one month: what the entry window shows under its lists.
struct MonthSummary {
    // The month's sum of each activity (commerce, industry, services, in that order), from the
    // detail rows; none when the activity has no row in the month.
    std::array<std::optional<Money>, 3> activities;
    // The three sums together.
    Money monthTotal;
    // The year's sum of the summary rows; none when the year has none.
    std::optional<Money> yearTotal;
    MonthLimit limit = MonthLimit::Below;

    // An activity's sum (1 commerce, 2 industry, 3 services) as its label shows it: "1.234,56",
    // or "0" without rows.
    QString activityText(int activity) const;
    // "R$ 1.234,56".
    QString monthTotalText() const;
    // "12.345,67"; empty when the year has no revenue.
    QString yearTotalText() const;
};

// The month's sums of the three activities' detail rows (TOTAL), read through the data module's
// sum query; none where an activity has no row in the month.
std::array<std::optional<Money>, 3> activityTotals(TDM& dm, const QString& periodo, int ano);

// Refreshes the month and year (the year as typed) in the data module and sums them up: opens the
// three activities' lists of the month (QRcomercio, QRindustria, QRservico, which the entry
// window's grids show), the month's report sums (QRrelatorioMensal, which the monthly report
// prints) and the year's sum (QRlocate, which so no longer holds an entry chosen for deletion).
// Throws Error for a year text that is not a whole number, before anything is opened, and the
// database's errors.
MonthSummary summarizeMonth(TDM& dm, const QString& periodo, const QString& anoTexto);
