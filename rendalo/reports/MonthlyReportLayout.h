#pragma once

#include "rendalo/data/Money.h"

#include <QString>

#include <array>
#include <optional>

class QPagedPaintDevice;
class QPainter;

// What one monthly gross-revenue report shows.
struct MonthlyReportContent {
    // The lines of the report that carry an amount, in the order I to X.
    enum Line {
        CommerceWithout, // I
        CommerceWith,    // II
        CommerceTotal,   // III
        IndustryWithout, // IV
        IndustryWith,    // V
        IndustryTotal,   // VI
        ServicesWithout, // VII
        ServicesWith,    // VIII
        ServicesTotal,   // IX
        GrandTotal,      // X
        LineCount
    };

    QString cnpj;
    QString empresa;
    QString periodo;   // the month name
    QString ano;       // the year as it stands after the month ("-2024")
    QString localData; // the place-and-date line
    // Nothing for a month without revenue: the value stays blank.
    std::array<std::optional<Money>, LineCount> values;
};

// A4 portrait with margins of 10 mm on all four sides.
void setupMonthlyReportPage(QPagedPaintDevice& device);

// Draws the report's page. The painter is active on a device set up by setupMonthlyReportPage,
// with its origin at the top-left corner inside the margins; everything is placed in millimetres
// from there. The preview, the printer and the PDF file all draw through here.
void paintMonthlyReport(QPainter& painter, const MonthlyReportContent& content);

// An amount as the report prints it: "R$ 1234,56" (decimal comma, no thousands separator); an
// empty text for no amount.
QString reportValueText(const std::optional<Money>& value);

// Writes the report as a one-page PDF file (text kept as text, fonts embedded). The file is
// written beside its final name and renamed over it only when complete, so that a failure never
// leaves a partial file and an existing file is replaced whole. Throws Error.
void writeMonthlyReportPdf(const MonthlyReportContent& content, const QString& path);
