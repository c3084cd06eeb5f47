#pragma once

// Figures of repeated measurements, computed alike in every benchmark.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace bench {

// The middle value (the mean of the two middle ones for an even count).
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The nearest-rank percentile, p from 0 to 1 (0.9 for p90).
inline double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(values.size()) + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

inline double elapsedMs(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Runs the step `iterations` times, after `unmeasured` runs that bring pages and caches in, and
// returns each measured time in ms. The step is given its run's number (0 on, the unmeasured
// runs counted apart). Events are processed after every run, outside the timing, as between two
// clicks.
inline std::vector<double> measure(int iterations, int unmeasured,
                                   const std::function<void(int)>& step) {
    for (int i = 0; i < unmeasured; ++i) {
        step(i);
        QCoreApplication::processEvents();
    }
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(iterations));
    QElapsedTimer clock;
    for (int i = 0; i < iterations; ++i) {
        clock.start();
        step(i);
        ms.push_back(elapsedMs(clock));
        QCoreApplication::processEvents();
    }
    return ms;
}

// How many runs the command line asks for: its first argument, else the default. None, after the
// usage line on stderr, when that is not a positive number.
inline std::optional<int> runsAsked(int argc, char* argv[], int byDefault, const char* usage) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : byDefault;
    if (runs >= 1)
        return runs;
    std::fprintf(stderr, "uso: %s\n", usage);
    return std::nullopt;
}

// One line of measured times: median, p90 and max; with a target, whether the median is below it.
// Returns whether it is (true without a target).
inline bool report(const char* what, const std::vector<double>& ms,
                   std::optional<double> targetMs = {}) {
    const double middle = median(ms);
    std::printf("  %-44s median %8.3f ms   p90 %8.3f ms   max %8.3f ms", what, middle,
                percentile(ms, 0.9), *std::max_element(ms.begin(), ms.end()));
    const bool ok = !targetMs || middle < *targetMs;
    if (targetMs)
        std::printf("   (target < %.0f ms) %s", *targetMs, ok ? "ok" : "OVER");
    std::printf("\n");
    return ok;
}

// Peak resident memory of this process so far, in megabytes.
inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace bench
