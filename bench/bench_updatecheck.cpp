// Start-up update check benchmark: what the check adds to start-up, with updates switched off,
// and switched on with the published version equal to the program's (the pause after the check
// set to nothing, then to 50 ms, whose length is taken off). No window, no network.
//
//   bench-updatecheck [iterations]        (default 2000)
#include "bench/BenchMessages.h"
#include "bench/BenchStats.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "rendalo/shell/Settings.h"
#include "rendalo/update/UpdateCheck.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kOffTargetMs = 1.0;

std::vector<double> measure(int iterations) {
    return bench::measure(iterations, 20, [](int) { update::checkAtStartup(); });
}

void report(const char* what, const std::vector<double>& ms, double less = 0) {
    std::printf("%-44s median %.3f ms, p90 %.3f ms\n", what, bench::median(ms) - less,
                bench::percentile(ms, 0.9) - less);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 2000;
    auto counting = std::make_unique<bench::CountingMessages>();
    bench::CountingMessages* messages = counting.get();
    Messages::install(std::move(counting));
    QTemporaryDir folder;
    app::setFolder(folder.path());
    IniFile vizora(app::path(QStringLiteral("Vizora.ini")));
    IniFile(settings::versaoFtpPath())
        .writeString(QStringLiteral("VersaoID"), QStringLiteral("Numero"),
                     update::ownVersionText());

    vizora.writeString(QStringLiteral("RENVIO"), QStringLiteral("TEXTO"), QStringLiteral("n"));
    const std::vector<double> off = measure(iterations);
    vizora.writeString(QStringLiteral("RENVIO"), QStringLiteral("TEXTO"), QStringLiteral("s"));
    update::setPause(std::chrono::milliseconds(0));
    const std::vector<double> equal = measure(iterations);
    update::setPause(std::chrono::milliseconds(50));
    const std::vector<double> paused = measure(std::max(20, iterations / 50));

    report("updates off:", off);
    report("updates on, equal versions, no pause:", equal);
    report("updates on, equal versions, beyond 50 ms:", paused, 50.0);
    std::printf("target with updates off: < %.1f ms\n", kOffTargetMs);
    if (messages->count > 0)
        return 2;
    return bench::median(off) < kOffTargetMs ? 0 : 1;
}
