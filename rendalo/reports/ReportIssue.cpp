/*
 * Records a month's report issue: sums the activity totals, then looks up the month's archive row
 * through QRrelatorioMensal and adds or updates it, all inside one Transaction.
 */
#include "rendalo/reports/ReportIssue.h"

#include "rendalo/data/DataModule.h"
#include "rendalo/revenue/MonthSummary.h"
#include "rendalo/shell/Helpers.h"

void recordReportIssue(TDM& dm, const QString& periodo, const QString& anoTexto,
                       const QDate& data) {
    // The year text is turned into a number before the transaction opens, so a bad year stops here
    // with nothing written.
    const int ano = anoDoTexto(anoTexto);
    Transaction tx(dm.Con);
    Money valor;
    // An activity with no sum adds zero, so VALOR holds the sum of whatever activities exist.
    for (const std::optional<Money>& sum : activityTotals(dm, periodo, ano))
        valor += sum.value_or(Money());

    Dataset* archive = dm.QRrelatorioMensal;
    archive->close();
    archive->setSql(
        QStringLiteral("SELECT * FROM TB_MEI_RELATORIO WHERE PERIODO=:pPeriodo AND ANO=:pAno"));
    archive->setParam(QStringLiteral("pPeriodo"), periodo);
    archive->setParam(QStringLiteral("pAno"), ano);
    archive->open();
    // With no row the month gets a new one; otherwise the first matching row is updated in place.
    if (archive->isEmpty()) {
        archive->append();
    } else {
        archive->first();
        archive->edit();
    }
    archive->setValue(QStringLiteral("DATA"), data);
    archive->setValue(QStringLiteral("PERIODO"), periodo);
    archive->setValue(QStringLiteral("ANO"), ano);
    archive->setValue(QStringLiteral("VALOR"), QVariant::fromValue(valor));
    archive->post();
    // The commit comes after post(), so the lookup and the write reach the database as one unit.
    tx.commit();
}
