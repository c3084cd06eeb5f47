// Start-up benchmark driver: lays out an application folder (real database, logo, BaseServ.ini),
// starts the probe once to create the settings files, then starts it N times, each in a fresh
// process, and reports wall time to the main window shown and peak resident memory per process.
//
//   bench-startup [runs]        (default 30)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/BenchStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kMedianTargetMs = 150.0;
constexpr double kPeakTargetMb = 80.0;

struct Run {
    double wallMs = 0;
    double peakMb = 0;
    int status = 0;
};

// Where the children's output goes, so that Qt's warnings do not drown the report.
std::string childLog;

// Runs the program with the arguments in a child process, offscreen.
Run spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!childLog.empty()) {
            const int log = open(childLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) {
                dup2(log, STDOUT_FILENO);
                dup2(log, STDERR_FILENO);
                close(log);
            }
        }
        execv(argv[0], argv.data());
        std::perror("execv");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("wait4");
        std::exit(1);
    }
    const auto end = std::chrono::steady_clock::now();
    Run run;
    run.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    run.status = status;
    return run;
}

bool succeeded(const Run& run) {
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<int> asked = bench::runsAsked(argc, argv, 30, "bench-startup [execucoes]");
    if (!asked)
        return 2;
    const int runs = *asked;

    char pattern[] = "/tmp/rendalo-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    childLog = folder.string() + ".log";
    const auto cleanUp = [&] {
        fs::remove_all(folder);
        fs::remove(childLog);
    };
    // On failure the children's output is shown before it goes.
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "bench-startup: %s; output of the runs:\n", what);
        std::ifstream log(childLog);
        std::string line;
        while (std::getline(log, line))
            std::fprintf(stderr, "  %s\n", line.c_str());
        cleanUp();
        return 1;
    };

    if (!succeeded(spawn({RENDALO_LAYOUT, folder.string()})))
        return fail("could not lay out the application folder");
    {
        std::ofstream ini(folder / "BaseServ.ini");
        ini << "[acesso]\nbanco=" << folder.string() << "/\n[Conexao]\nModo=servidor\n";
    }
    // First start: creates Vizora.ini and VersaoFTP.ini and warms the file cache; not counted.
    if (!succeeded(spawn({RENDALO_PROBE, folder.string()})))
        return fail("the first start failed");

    std::vector<double> wall;
    std::vector<double> peak;
    for (int i = 0; i < runs; ++i) {
        const Run run = spawn({RENDALO_PROBE, folder.string()});
        if (!succeeded(run))
            return fail(("run " + std::to_string(i + 1) + " failed").c_str());
        wall.push_back(run.wallMs);
        peak.push_back(run.peakMb);
    }
    cleanUp();

    const double medianMs = bench::median(wall);
    const double p90Ms = bench::percentile(wall, 0.9);
    const double maxMs = *std::max_element(wall.begin(), wall.end());
    const double peakMb = *std::max_element(peak.begin(), peak.end());
    std::printf("Rendalo start-up to the main window, offscreen, %d fresh processes\n", runs);
    std::printf("  wall time   median %7.1f ms   p90 %7.1f ms   max %7.1f ms   (target: median < "
                "%.0f ms) %s\n",
                medianMs, p90Ms, maxMs, kMedianTargetMs,
                medianMs < kMedianTargetMs ? "ok" : "OVER");
    std::printf("  peak RSS    median %7.1f MB   max %7.1f MB   (target: < %.0f MB) %s\n",
                bench::median(peak), peakMb, kPeakTargetMb, peakMb < kPeakTargetMb ? "ok" : "OVER");
    return 0;
}
