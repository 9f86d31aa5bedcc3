#pragma once

#include "ludora/host/base/SysIndexPath.h"

#include <optional>
#include <vector>

namespace ludora {

// A table position is (section, row); a row in columns adds the column as a third index. The host
// table only ever sees the two-index form, which `_ldNormalizedIndexPath` gives back.

inline std::size_t _ldSection(const SysIndexPath& path) {
    return path.indexAtPosition(0);
}
/// 0 for a path shorter than two.
inline std::size_t _ldRow(const SysIndexPath& path) {
    return path.length() < 2 ? 0 : path.indexAtPosition(1);
}
/// 0 for a path shorter than three.
inline std::size_t _ldColumn(const SysIndexPath& path) {
    return path.length() < 3 ? 0 : path.indexAtPosition(2);
}

/// (section, row, column) of the path's section and row.
SysIndexPath _ldIndexPathWithColumn(const SysIndexPath& path, std::size_t column);
/// One path per column, (section, row, 0) to (section, row, count - 1); for a count of 0 the path itself.
std::vector<SysIndexPath> _ldIndexPathsForColumnCount(const SysIndexPath& path, std::size_t count);
/// The two-index form: the path itself at length 2, without its column at length 3, none otherwise.
std::optional<SysIndexPath> _ldNormalizedIndexPath(const SysIndexPath& path);

} // namespace ludora
