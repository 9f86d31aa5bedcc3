#pragma once

// The times of the benchmarks that a figure compares, kept as they are reported.

#include "BenchFigures.h"

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora::bench {

/// Prints the runs as the console does and keeps each one's real time in nanoseconds, by the benchmark's name;
/// a run that failed or did not iterate is not kept.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    /// `measured`'s time over `base`'s, when both were kept and `base` took some time.
    std::optional<double> ratio(const std::string& measured, const std::string& base) const {
        auto over = nanoseconds.find(measured);
        auto under = nanoseconds.find(base);
        if (over == nanoseconds.end() || under == nanoseconds.end() || under->second <= 0)
            return std::nullopt;
        return over->second / under->second;
    }

    std::map<std::string, double> nanoseconds;
};

} // namespace ludora::bench
