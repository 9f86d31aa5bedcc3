#pragma once

// What a benchmark program hands to the bench script: its figure, as a line "NAME MEASURED LIMIT".

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ludora::bench {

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
