/*
 * Tests SysIndexPath as a small value type. Adding or removing an index returns a new path, and
 * comparison is by content and length. Sorting puts paths in section, row and column order.
 */
#include "ludora/host/base/SysIndexPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ludora {
namespace {

TEST(SysIndexPath, LengthsOneToFourWithAppendAndDropLast) {
    SysIndexPath path;
    // Adds 10 to 14 in turn; the path is full after 13, so 14 is dropped silently.
    for (std::size_t i = 0; i < 5; ++i)
        path = path.indexPathByAddingIndex(10 + i);
    EXPECT_EQ(path.length(), 4u) << "a fifth index is not kept";
    EXPECT_EQ(path.description(), "{10, 11, 12, 13}");
    EXPECT_EQ(path.indexPathByRemovingLastIndex(), (SysIndexPath{10, 11, 12}));
    EXPECT_EQ(SysIndexPath{7}.indexPathByRemovingLastIndex().length(), 0u);
    // Removing from an empty path is allowed and gives an empty path.
    EXPECT_EQ(SysIndexPath{}.indexPathByRemovingLastIndex().length(), 0u);
    // The row is the first argument but the second index: row 3 in section 1 is the path {1, 3}.
    SysIndexPath cell = SysIndexPath::forRowInSection(3, 1);
    EXPECT_EQ(cell.section(), 1u);
    EXPECT_EQ(cell.row(), 3u);
    EXPECT_EQ(cell.indexPathByAddingIndex(2).column(), 2u);
    EXPECT_EQ(cell.indexPathByAddingIndex(2).indexPathByRemovingLastIndex(), cell);
}

TEST(SysIndexPath, EqualityAndOrderBySectionThenRowThenColumn) {
    EXPECT_NE((SysIndexPath{1, 2}), (SysIndexPath{1, 2, 0})) << "lengths differ";
    EXPECT_NE((SysIndexPath{1, 2}), (SysIndexPath{2, 1}));
    std::vector<SysIndexPath> paths{{1, 0}, {0, 5, 1}, {0, 5}, {0, 12}, {0, 5, 0}, {1}, {0, 2}};
    std::sort(paths.begin(), paths.end());
    // A path comes before the longer paths that begin with it, and indexes compare as numbers, so
    // 5 comes before 12.
    std::vector<SysIndexPath> expected{{0, 2}, {0, 5}, {0, 5, 0}, {0, 5, 1}, {0, 12}, {1}, {1, 0}};
    EXPECT_EQ(paths, expected);
}

} // namespace
} // namespace ludora
