// Logo import benchmark: a 4000 x 3000 JPEG photograph imported through the company data
// window as the user imports it (a click on the logo, Yes to the question, the file chosen), many
// times over. For each import it measures the whole import (from the click until the busy cursor
// is gone and the picture shows) and the longest time the user-interface thread did not turn
// round its event loop meanwhile (a timer ticking every millisecond sees every gap).
//
//   bench-logo [imports]        (default 30)
#include "bench/BenchMessages.h"
#include "bench/BenchStats.h"
#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "rendalo/access/TF_DadosCadastrais.h"
#include "rendalo/data/DataModule.h"
#include "rendalo/data/Schema.h"
#include "rendalo/shell/TF_Iniciar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr double kImportTargetMs = 300.0;
constexpr double kBlockTargetMs = 16.0;

// A photograph-like picture: gradients, shapes and grain, so that the JPEG is of a camera's size.
QString writePhotograph(const QString& folder) {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter p(&photo);
    QLinearGradient sky(0, 0, 0, 3000);
    sky.setColorAt(0, QColor(90, 140, 200));
    sky.setColorAt(1, QColor(220, 200, 150));
    p.fillRect(photo.rect(), sky);
    std::mt19937 random(4000);
    std::uniform_int_distribution<int> coordinate(0, 4000), size(50, 600), channel(0, 255);
    for (int i = 0; i < 400; ++i)
        p.fillRect(coordinate(random), coordinate(random) * 3 / 4, size(random), size(random),
                   QColor(channel(random), channel(random), channel(random), 140));
    p.end();
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); x += 3) {
            const int g = grain(random);
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + g, 0, 255), std::clamp(qGreen(c) + g, 0, 255),
                           std::clamp(qBlue(c) + g, 0, 255));
        }
    }
    const QString file = QDir(folder).filePath(QStringLiteral("foto-4000x3000.jpg"));
    photo.save(file, "JPG", 90);
    return file;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int imports = argc > 1 ? std::max(5, atoi(argv[1])) : 30;

    auto installed = std::make_unique<bench::CountingMessages>(true);
    bench::CountingMessages& messages = *installed;
    Messages::install(std::move(installed));

    QTemporaryDir programDir(QDir::currentPath() + QStringLiteral("/bench-logo-XXXXXX"));
    app::setFolder(programDir.path());
    const QString database = app::path(QStringLiteral("Base/BD.mdb"));
    QDir().mkpath(QFileInfo(database).absolutePath());
    Schema::instance().createDatabaseFile(database);
    {
        IniFile baseServ(app::path(QStringLiteral("BaseServ.ini")));
        baseServ.writeString(QStringLiteral("acesso"), QStringLiteral("banco"), app::folder());
        baseServ.writeString(QStringLiteral("Conexao"), QStringLiteral("Modo"),
                             QStringLiteral("servidor"));
    }
    const QString photo = writePhotograph(programDir.path());
    // The logo the program was installed with, which the main window shows at first.
    QDir().mkpath(app::path(QStringLiteral("LOGO")));
    QImage installedLogo(40, 30, QImage::Format_RGB32);
    installedLogo.fill(Qt::darkGreen);
    installedLogo.save(app::path(QStringLiteral("LOGO/LogoVion6.jpg")), "JPG");

    TF_Iniciar mainWindow;
    mainWindow.Login = QStringLiteral("S");
    TDM dataModule;
    if (!tellConnectionOutcome(dataModule.connection()))
        return 1;
    auto* window = new TF_DadosCadastrais(&mainWindow);
    window->show();
    QCoreApplication::processEvents();

    // Ticks every millisecond on the user-interface thread; the longest gap between two ticks is
    // the longest time the window could not answer.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    double longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, static_cast<double>(now - lastTick) / 1e6);
        lastTick = now;
    });

    std::vector<double> whole, blocked;
    for (int i = 0; i < imports + 2; ++i) {
        FileDialogs::setNextAnswer(photo);
        ticker.start();
        QCoreApplication::processEvents();
        lastTick = clock.nsecsElapsed();
        longestGap = 0;
        QElapsedTimer import;
        import.start();
        window->DBImage1Click();
        // The handler's own time counts as a gap too: the next tick measures it.
        while (QApplication::overrideCursor())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            5);
        const double ms = bench::elapsedMs(import);
        ticker.stop();
        if (i >= 2) { // the first two warm the decoders and the disk
            whole.push_back(ms);
            blocked.push_back(longestGap);
        }
    }
    const bool shown =
        window->DBimage1->picture().size() == QSize(475, 356) &&
        QImage(app::path(QStringLiteral("LOGO/LogoVion6.jpg"))).size() == QSize(475, 356);
    if (messages.count > 0 || !shown) {
        std::fprintf(stderr, "bench-logo: the import did not end as it should\n");
        return 1;
    }

    const double wholeMedian = bench::median(whole);
    const double blockMax = *std::max_element(blocked.begin(), blocked.end());
    std::printf("Importação do logotipo 4000 x 3000 (JPEG de %lld KB), %d vezes\n",
                QFileInfo(photo).size() / 1024, imports);
    std::printf(
        "  importação inteira:  mediana %7.1f ms   p90 %7.1f ms   (meta: mediana < %.0f ms) "
        "%s\n",
        wholeMedian, bench::percentile(whole, 0.9), kImportTargetMs,
        wholeMedian < kImportTargetMs ? "ok" : "ACIMA");
    std::printf("  maior bloqueio da interface: mediana %5.1f ms   máximo %5.1f ms   (meta: < %.0f "
                "ms) %s\n",
                bench::median(blocked), blockMax, kBlockTargetMs,
                blockMax < kBlockTargetMs ? "ok" : "ACIMA");
    std::printf("  pico de memória (ru_maxrss): %.1f MB\n", bench::peakMegabytes());
    delete window;
    return 0;
}
