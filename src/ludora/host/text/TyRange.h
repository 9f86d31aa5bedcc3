#pragma once

#include <cstddef>

namespace ludora {

/// A span of text in characters (Unicode code points), the one index unit of the text layer:
/// attributed strings, runs, lines and frames all count in it.
struct TyRange {
    std::size_t location = 0, length = 0;

    std::size_t end() const { return location + length; }
    bool contains(std::size_t index) const { return index >= location && index < end(); }
    bool operator==(const TyRange&) const = default;
};

} // namespace ludora
