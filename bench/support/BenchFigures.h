#pragma once

// What a benchmark program hands to the bench script: its figure, as a line "NAME MEASURED LIMIT", and the
// times of the benchmarks that the figure compares.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

/// Prints the figure's line, with `note` after it where there is one, and appends the line alone to the file
/// that the bench script collects, when it names one.
inline void recordFigure(const std::string& line, const std::string& note = {}) {
    std::printf("%s%s%s\n", line.c_str(), note.empty() ? "" : " ", note.c_str());
    std::fflush(stdout);
    if (const char* figures = std::getenv("LUDORA_FIGURES"); figures && *figures)
        if (FILE* file = std::fopen(figures, "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
}

} // namespace ludora::bench
