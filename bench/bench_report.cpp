// Monthly report benchmark: generating the report of a month and saving its PDF file through the
// same code path as the place-and-date dialog (the report read from the data module and the PDF
// written beside its final name and renamed over it; the preview, a window, is left out), many
// times over; then the whole confirmation without its windows (the archive row through the
// report issue service, the refresh of the month through the month summary service, report and
// PDF). It needs no QApplication: a QGuiApplication serves the fonts and the PDF painting.
// Prints the medians and the peak memory of the process.
//
//   bench-report [reports]        (default 200; a quarter as many whole confirmations)
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Schema.h"
#include "rendalo/reports/ReportIssue.h"
#include "rendalo/reports/TF_RelPDF.h"
#include "rendalo/revenue/MonthSummary.h"
#include "rendalo/revenue/Posting.h"

#include "bench/BenchStats.h"
#include "tests/support/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::elapsedMs;
using bench::median;
using bench::peakMegabytes;
using bench::percentile;

void post(TDM& dm, int activity, qint64 withCents, qint64 withoutCents) {
    fixtures::Revenue(activity, QStringLiteral("MARÇO"), 2024)
        .with(Money::fromCents(withCents))
        .without(Money::fromCents(withoutCents))
        .company(QStringLiteral("PADARIA BOM GOSTO"), QStringLiteral("12.345.678/0001-90"))
        .day(QDate(2024, 3, 15))
        .post(dm);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int reports = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    const int confirmations = std::max(10, reports / 4);

    QTemporaryDir programDir(QDir::currentPath() + QStringLiteral("/bench-report-XXXXXX"));
    QDir(programDir.path()).mkpath(QStringLiteral("Base"));
    Schema::instance().createDatabaseFile(programDir.filePath(QStringLiteral("Base/BD.mdb")));
    app::setFolder(programDir.path());
    IniFile(programDir.filePath(QStringLiteral("BaseServ.ini")))
        .writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"), QStringLiteral("servidor"));
    TDM dm;
    if (!dm.Con.isOpen()) {
        std::fprintf(stderr, "não foi possível conectar\n");
        return 1;
    }
    dm.Con.exec(QStringLiteral("INSERT INTO TB_INSTITUICAO (NOME_EMP, CNPJ) VALUES "
                               "('PADARIA BOM GOSTO', '12.345.678/0001-90')"));
    // A month of bookkeeping: a posting a day spread over the three activities.
    for (int day = 0; day < 30; ++day)
        post(dm, 1 + day % 3, 12345 + day, 678 * day);

    // March 2024 as the revenue window shows it when the report button is pressed.
    const QString periodo = QStringLiteral("MARÇO");
    const QString ano = QStringLiteral("2024");
    const MonthlyReportRequest request{periodo, ano,
                                       QStringLiteral("Curitiba 31 de Março de 2024")};
    summarizeMonth(dm, periodo, ano);
    const QString file = TF_RelPDF::pdfPath(periodo, ano);

    std::vector<double> generated;
    QElapsedTimer timer;
    for (int i = 0; i < reports; ++i) {
        timer.start();
        TF_RelPDF report(request);
        report.FormCreate();
        report.QRfechamentoAfterPreview();
        generated.push_back(elapsedMs(timer));
    }
    const qint64 size = QFileInfo(file).size();

    // What "&Confirma" does, without the dialog and the preview.
    std::vector<double> confirmed;
    for (int i = 0; i < confirmations; ++i) {
        timer.start();
        recordReportIssue(dm, periodo, ano, Clock::today());
        summarizeMonth(dm, periodo, ano);
        TF_RelPDF report(request);
        report.FormCreate();
        report.QRfechamentoAfterPreview();
        confirmed.push_back(elapsedMs(timer));
    }
    const double peak = peakMegabytes();
    const double m = median(generated);

    std::printf("relatório de MARÇO-2024 (%lld bytes), %d vezes; o primeiro: %.2f ms\n",
                static_cast<long long>(size), reports, generated.front());
    std::printf("gerar e gravar o PDF:       mediana %.2f ms  p90 %.2f ms (meta: abaixo de 40 ms) "
                "%s\n",
                m, percentile(generated, 0.9), m < 40 ? "ok" : "ACIMA DA META");
    std::printf("confirmação completa (%d): mediana %.2f ms  p90 %.2f ms\n", confirmations,
                median(confirmed), percentile(confirmed, 0.9));
    std::printf("pico de memória (ru_maxrss): %.1f MB\n", peak);
    return m < 40 ? 0 : 1;
}
