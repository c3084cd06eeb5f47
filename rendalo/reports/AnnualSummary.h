#pragma once

#include "rendalo/data/Money.h"

#include <QString>

class TDM;

// A year's gross revenue as the MEI enters it in the annual declaration, summed from the summary
// rows of TB_MEI_RECEITAS. A year without revenue sums to nothing, which reads as zero.
struct AnnualSummary {
    // Whether the sums came back as a row at all; without one every amount is shown as "0".
    bool hasRow = false;
    Money comercioIndustria; // commerce and industry together
    Money comercio;
    Money industria;
    Money servicos;
    Money receitaBruta; // the total gross revenue
};

// Sums the year (its text as chosen) through the data module's QRdeclarAnual. Throws what the
// database throws.
AnnualSummary summarizeYear(TDM& dm, const QString& anoTexto);
