// Dashboard benchmark: on a database with 100 000 revenue postings (several companies, twelve
// months, ten years), times the main window's counter refresh and its revenue list refresh for a
// whole year and for one month, through the real window, and reports median and p90 of each.
//
//   bench-counters [iterations]        (default 300)
#include "bench/BenchStats.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Database.h"
#include "rendalo/data/Schema.h"
#include "rendalo/shell/Helpers.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/shell/Startup.h"
#include "rendalo/shell/TF_Iniciar.h"
#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr double kMedianTargetMs = 20.0;
// 100 000 postings of six companies, twelve months and ten years, with their month reports and
// invoices.
const fixtures::Bookkeeping kBookkeeping{100000, 2015, 10, true, 5000};

// Every message is a failure here: nothing should go wrong, and nobody is there to answer.
class CountingMessages : public Messages {
public:
    void information(const QString& text, const QString&, const QString&) override { note(text); }
    void warning(const QString& text, const QString&, const QString&) override { note(text); }
    void error(const QString& text, const QString&, const QString&) override { note(text); }
    bool question(const QString& text, const QString&) override {
        note(text);
        return false;
    }
    int count = 0;

private:
    void note(const QString& text) {
        ++count;
        std::fprintf(stderr, "mensagem: %s\n", qUtf8Printable(text));
    }
};

struct Figures {
    double median = 0;
    double p90 = 0;
    double max = 0;
};

Figures figures(const std::vector<double>& ms) {
    return {bench::median(ms), bench::percentile(ms, 0.9), *std::max_element(ms.begin(), ms.end())};
}

// Runs the step many times (after a few unmeasured ones) and returns each time in ms. Events are
// processed between runs, outside the timing, so that the grid keeps up as on the screen.
std::vector<double> measure(int iterations, const std::function<void(int)>& step) {
    for (int i = 0; i < 5; ++i) {
        step(i);
        QCoreApplication::processEvents();
    }
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(iterations));
    QElapsedTimer clock;
    for (int i = 0; i < iterations; ++i) {
        clock.start();
        step(i);
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    return ms;
}

bool report(const char* what, const std::vector<double>& ms) {
    const Figures f = figures(ms);
    const bool ok = f.median < kMedianTargetMs;
    std::printf("  %-32s median %7.2f ms   p90 %7.2f ms   max %7.2f ms   %s\n", what, f.median,
                f.p90, f.max, ok ? "ok" : "OVER");
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 300;
    if (iterations < 1) {
        std::fprintf(stderr, "uso: bench-counters [iteracoes]\n");
        return 2;
    }
    prepareApplication(application);
    auto messages = std::make_unique<CountingMessages>();
    CountingMessages& shown = *messages;
    Messages::install(std::move(messages));

    QTemporaryDir folder;
    app::setFolder(folder.path());
    const QString database = app::path(QStringLiteral("Base/BD.mdb"));
    QDir().mkpath(QFileInfo(database).absolutePath());
    QElapsedTimer setup;
    setup.start();
    Schema::instance().createDatabaseFile(database);
    fixtures::fillBookkeeping(database, kBookkeeping);
    const qint64 fillMs = setup.elapsed();
    IniFile baseServ(app::path(QStringLiteral("BaseServ.ini")));
    baseServ.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), app::folder());
    baseServ.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"),
                         QStringLiteral("servidor"));
    QDir().mkpath(QFileInfo(settings::defaultLogoPath()).absolutePath());
    QImage logo(200, 120, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    logo.save(settings::defaultLogoPath(), "JPG");

    TDM dataModule;
    TF_Iniciar window;
    window.Login = QStringLiteral("S");
    window.pValidaEntradaSistema = true;
    window.show();
    window.FormActivate();
    window.PGCprincipal->setCurrentWidget(window.TabHistorico);
    QCoreApplication::processEvents();
    if (shown.count > 0 || window.LBcontMensal->text() != QString::number(kBookkeeping.postings)) {
        std::fprintf(stderr, "bench-counters: the window did not start cleanly\n");
        return 1;
    }

    const int companyCount = static_cast<int>(fixtures::Bookkeeping::companies().size());
    const auto year = [](int i) {
        return QString::number(kBookkeeping.firstYear + i % kBookkeeping.years);
    };
    const std::vector<double> counters =
        measure(iterations, [&](int) { window.AtualizaContadoresADO(); });
    const std::vector<double> wholeYear = measure(iterations, [&](int i) {
        window.ComboPeriodo->setCurrentIndex(0);
        window.ComboAno->setEditText(year(i));
        window.atualizaReceitas();
    });
    const int wholeYearRows = window.DBGcom->model()->rowCount();
    const std::vector<double> oneMonth = measure(iterations, [&](int i) {
        window.ComboPeriodo->setCurrentIndex(1 + i % 12);
        window.ComboAno->setEditText(year(i / 12));
        window.atualizaReceitas();
    });
    const int oneMonthRows = window.DBGcom->model()->rowCount();

    if (shown.count > 0 || wholeYearRows != companyCount * 12 || oneMonthRows != companyCount ||
        window.LBcontAnual->text() != QString::number(kBookkeeping.years)) {
        std::fprintf(stderr, "bench-counters: wrong results (%d and %d rows, %s years)\n",
                     wholeYearRows, oneMonthRows, qUtf8Printable(window.LBcontAnual->text()));
        return 1;
    }

    std::printf("Rendalo dashboard, %d revenue postings (%d companies, 12 months, %d years; "
                "database made in %lld ms), %d iterations each, target median < %.0f ms\n",
                kBookkeeping.postings, companyCount, kBookkeeping.years, fillMs, iterations,
                kMedianTargetMs);
    bool ok = report("counters (AtualizaContadoresADO)", counters);
    ok = report("revenue list, whole year", wholeYear) && ok;
    ok = report("revenue list, one month", oneMonth) && ok;
    window.close();
    if (!ok)
        std::printf("  a target was missed\n");
    return 0;
}
