#pragma once

// Figures of repeated measurements, computed alike in every benchmark.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstddef>
#include <functional>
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

// Peak resident memory of this process so far, in megabytes.
inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace bench
