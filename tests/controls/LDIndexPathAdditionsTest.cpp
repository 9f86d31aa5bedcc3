/*
 * Checks helpers that read index paths as section, row and column, and that build, expand or
 * shorten such paths.
 */
#include "ludora/controls/LDIndexPathAdditions.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Positions 0, 1 and 2 are read in turn. A missing one reads as 0 and anything after the third is
// ignored.
TEST(LDIndexPathAdditions, ReadsSectionRowAndColumnOfEveryLength) {
    struct Case {
        SysIndexPath path;
        std::size_t section, row, column;
    };
    const Case cases[] = {
        {{4}, 4, 0, 0},
        {{2, 5}, 2, 5, 0},
        {{2, 5, 3}, 2, 5, 3},
        {{1, 2, 3, 4}, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.description());
        EXPECT_EQ(_ldSection(c.path), c.section);
        EXPECT_EQ(_ldRow(c.path), c.row);
        EXPECT_EQ(_ldColumn(c.path), c.column);
    }
}

TEST(LDIndexPathAdditions, ColumnPathsAndTheTwoIndexForm) {
    SysIndexPath row{2, 5};
    EXPECT_EQ(_ldIndexPathWithColumn(row, 7), (SysIndexPath{2, 5, 7}));
    EXPECT_EQ(_ldIndexPathWithColumn(SysIndexPath{2, 5, 1}, 0), (SysIndexPath{2, 5, 0})) << "replaces the column";
    // One path per column, counted from 0. A count of 0 gives the row path itself, so the list is
    // not empty.
    EXPECT_EQ(_ldIndexPathsForColumnCount(row, 3), (std::vector<SysIndexPath>{{2, 5, 0}, {2, 5, 1}, {2, 5, 2}}));
    EXPECT_EQ(_ldIndexPathsForColumnCount(row, 0), (std::vector<SysIndexPath>{row}));

    // Lengths two and three shorten to section and row; lengths one and four give no path.
    EXPECT_EQ(_ldNormalizedIndexPath(row), row);
    EXPECT_EQ(_ldNormalizedIndexPath(SysIndexPath{2, 5, 1}), row);
    EXPECT_EQ(_ldNormalizedIndexPath(SysIndexPath{2}), std::nullopt);
    EXPECT_EQ(_ldNormalizedIndexPath(SysIndexPath{1, 2, 3, 4}), std::nullopt)
        << "a selection answered with such a path is refused";
}

} // namespace
} // namespace ludora
