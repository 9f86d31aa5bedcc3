#include "ludora/controls/LDIndexPathAdditions.h"

namespace ludora {

SysIndexPath _ldIndexPathWithColumn(const SysIndexPath& path, std::size_t column) {
    return {_ldSection(path), _ldRow(path), column};
}

std::vector<SysIndexPath> _ldIndexPathsForColumnCount(const SysIndexPath& path, std::size_t count) {
    if (count == 0)
        return {path};
    std::vector<SysIndexPath> paths;
    paths.reserve(count);
    for (std::size_t column = 0; column < count; column++)
        paths.push_back(_ldIndexPathWithColumn(path, column));
    return paths;
}

std::optional<SysIndexPath> _ldNormalizedIndexPath(const SysIndexPath& path) {
    if (path.length() == 2)
        return path;
    if (path.length() == 3)
        return path.indexPathByRemovingLastIndex();
    return std::nullopt;
}

} // namespace ludora
