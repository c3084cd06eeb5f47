/*
 * Runs the annual-sums query for one year on the data module's QRdeclarAnual and copies its five
 * money columns into an AnnualSummary. An empty result leaves hasRow false and every amount at its
 * default.
 */
#include "rendalo/reports/AnnualSummary.h"

#include "rendalo/data/DataModule.h"

AnnualSummary summarizeYear(TDM& dm, const QString& anoTexto) {
    Dataset* sums = dm.QRdeclarAnual;
    // Closed before its SQL and parameter change; the dataset stays open afterwards.
    sums->close();
    sums->setSql(TDM::annualSumsSql());
    sums->setParam(QStringLiteral("pAno"), anoTexto);
    sums->open();
    AnnualSummary summary;
    if (sums->isEmpty())
        return summary;
    summary.hasRow = true;
    summary.comercioIndustria = sums->asMoney(QStringLiteral("SomaDeCOM_IND"));
    summary.comercio = sums->asMoney(QStringLiteral("SomaDeCOM_TOTAL"));
    summary.industria = sums->asMoney(QStringLiteral("SomaDeIND_TOTAL"));
    summary.servicos = sums->asMoney(QStringLiteral("SomaDeSERV_TOTAL"));
    summary.receitaBruta = sums->asMoney(QStringLiteral("SomaDeRECEITAS_TOTAL"));
    return summary;
}
