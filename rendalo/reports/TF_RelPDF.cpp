#include "rendalo/reports/TF_RelPDF.h"

#include "platform/Error.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/reports/Archive.h"
#include "rendalo/reports/ReportPreview.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>

#include <utility>

namespace {

// The month's sums by report line, as QRrelatorioMensal names them.
const char* const kSumColumns[MonthlyReportContent::LineCount] = {
    "SomaDeCOM_VAL_SNF", "SomaDeCOM_VAL_CNF",   "SomaDeCOM_TOTAL",   "SomaDeIND_VAL_SNF",
    "SomaDeIND_VAL_CNF", "SomaDeIND_TOTAL",     "SomaDeSER_VAL_SNF", "SomaDeSER_VAL_CNF",
    "SomaDeSERV_TOTAL",  "SomaDeRECEITAS_TOTAL"};

} // namespace

TF_RelPDF::TF_RelPDF(MonthlyReportRequest request, QWidget* owner)
    : request_(std::move(request)), owner_(owner) {
    setObjectName(QStringLiteral("F_RelPDF"));
}

QString TF_RelPDF::pdfPath(const QString& periodo, const QString& ano) {
    return archivedReportFile(reportBaseName(periodo, ano));
}

QString TF_RelPDF::reportName() const {
    return reportBaseName(request_.periodo, request_.ano);
}

void TF_RelPDF::FormCreate() {
    const QString path = reportsFolder();
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".")
                        .arg(QDir::toNativeSeparators(path)));
}

void TF_RelPDF::QRfechamentoBeforePrint() {
    QRLBDataLocal = request_.localData;
    QRLano = QLatin1Char('-') + request_.ano;
}

MonthlyReportContent TF_RelPDF::QRfechamentoPrepare() {
    QRfechamentoBeforePrint();
    MonthlyReportContent content;
    content.localData = QRLBDataLocal;
    content.ano = QRLano;
    // The month is printed even when it has no revenue (and so no row of sums).
    content.periodo = request_.periodo;

    Dataset* company = DM->TB_Instituicao;
    if (!company->isActive())
        company->open();
    if (company->recNo() < 0)
        company->first();
    if (!company->isEmpty()) {
        content.cnpj = company->asString(QStringLiteral("CNPJ"));
        content.empresa = company->asString(QStringLiteral("NOME_EMP"));
    }

    // The sums come grouped by the company name and CNPJ stored with each posting; a month in
    // which they changed has a row for each, and the report adds them all up.
    Dataset* sums = DM->QRrelatorioMensal;
    if (!sums->isActive())
        sums->open();
    for (int row = 0; row < sums->recordCount(); ++row) {
        for (int line = 0; line < MonthlyReportContent::LineCount; ++line) {
            const QVariant v = sums->valueAt(row, QString::fromLatin1(kSumColumns[line]));
            if (v.isNull())
                continue;
            auto& value = content.values[line];
            value = value.value_or(Money()) + v.value<Money>();
        }
    }
    return content;
}

void TF_RelPDF::QRfechamentoPreviewModal() {
    const MonthlyReportContent content = QRfechamentoPrepare();
    QPrinter printer(QPrinter::HighResolution);
    setupMonthlyReportPage(printer);
    printer.setDocName(reportName());
    printer.setCopyCount(1);
    printer.setPaperSource(QPrinter::Auto);
    printer.setDuplex(QPrinter::DuplexNone);
    // Saved from the preview, the report is the file written on closing, under the name and
    // in the folder the user chooses.
    const reports::PdfSave save{
        pdfPath(request_.periodo, request_.ano),
        [&content](const QString& path) { writeMonthlyReportPdf(content, path); }};
    reports::showPreview(
        owner_, printer,
        [&content](QPrinter* device) {
            QPainter painter(device);
            paintMonthlyReport(painter, content);
        },
        save);
    QRfechamentoAfterPreview();
}

void TF_RelPDF::QRfechamentoAfterPreview() {
    writeMonthlyReportPdf(QRfechamentoPrepare(), pdfPath(request_.periodo, request_.ano));
}
