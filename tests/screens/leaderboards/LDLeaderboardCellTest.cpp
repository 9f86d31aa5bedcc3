/*
 * Checks how a leaderboard cell lays out its rank area, chooses its fill and passes changes on to
 * its backgrounds. The digits of a rank decide the font size and the width of the rank area; when
 * that width changes, the contents have the cell push widths and styles to its normal and selected
 * backgrounds, which shape their fill from them. Most tests ask a background or the contents
 * directly, and the rest draw into a bitmap and look at its pixels. Sizes depend on the device
 * idiom, which ScreenAs sets for a test or a single case.
 */
#include "controls/ControlsTestSupport.h"

#include "ludora/core/records/LDScoreInternal.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDScore.h"
#include "ludora/screens/leaderboards/LDLeaderboardCell.h"
#include "ludora/screens/leaderboards/LDLeaderboardCellBackgroundView.h"
#include "ludora/screens/leaderboards/LDLeaderboardCellContents.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

using Location = SysTableViewCellSectionLocation;

// The formatted value is the same for all ranks, so differences between two scores come from the
// rank alone.
Ref<LDScore> scoreAt(std::int32_t rank) {
    auto score = make<LDScore>(make<LDScoreInternal>());
    score->setRank(rank);
    score->setFormattedValue("1,200");
    return score;
}

/// Whether filling the path covers the point.
bool covers(const DwPath& path, DwPoint point) {
    auto context = DwContext::createBitmap({300, 60}, 1);
    context->setFillColor(DwColor::black());
    context->fillPath(path);
    return context->makeImage()->pixelAt(int(point.x), int(point.y)).alpha > 0.5;
}

class LDLeaderboardCellTest : public testing::Test, protected ThemeFixture {
protected:
    Ref<LDUITheme> theme = themeWith({});

    /// A plain background of one cell, 300 x 60, with the given styles.
    Ref<LDLeaderboardCellBackgroundView> background(std::vector<std::int32_t> styles,
                                                    std::vector<std::int32_t> borders = {},
                                                    std::vector<double> widths = {}) {
        auto view =
            LDLeaderboardCellBackgroundView::cellBackgroundWithThemeTableViewStyle(theme, SysTableViewStyle::plain);
        view->setFrame({0, 0, 300, 60});
        view->setCellCount(1);
        view->setLeaderboardCellStyles(styles);
        view->setLeaderboardBorderStyles(borders);
        view->setRankWidths(widths);
        return view;
    }
};

// The font does not shrink steadily. Up to three digits share a width of 37 and go from 19 down to
// 16; the fourth digit doubles the width to 74, so the size goes back to 19 and shrinks again from
// six digits on. The last case has ten digits and still fits the signed 32-bit rank.
TEST_F(LDLeaderboardCellTest, RankDigitsChooseFontSizeAndRankArea) {
    struct Case {
        std::int32_t rank;
        int digits;
        double fontSize, width;
    } cases[] = {
        {0, 0, 11, 37},         {1, 1, 19, 37},           {9, 1, 19, 37},       {10, 2, 19, 37},
        {99, 2, 19, 37},        {100, 3, 16, 37},         {999, 3, 16, 37},     {1000, 4, 19, 74},
        {99999, 5, 19, 74},     {123456, 6, 16, 74},      {1234567, 7, 13, 74}, {12345678, 8, 13, 74},
        {123456789, 9, 11, 74}, {2000000000, 10, 11, 74},
    };
    auto contents = make<LDLeaderboardCellContents>();
    // Without a score the width is 0, while a score of rank 0 gets the full 37. Both have 0
    // digits, so the digit count alone does not tell them apart.
    EXPECT_EQ(contents->digits(), 0);
    EXPECT_EQ(contents->rankAvailableWidth(), 0);
    for (const Case& c : cases) {
        contents->setScore(scoreAt(c.rank));
        EXPECT_EQ(contents->digits(), c.digits) << c.rank;
        EXPECT_EQ(contents->fontSizeForRank(), c.fontSize) << c.rank;
        EXPECT_EQ(contents->rankAvailableWidth(), c.width) << c.rank;
    }
}

// The tablet uses 42 in place of 37, and four digits double it to 84 as on the handset. The idiom
// is set before the contents are made and holds while the local lives.
TEST_F(LDLeaderboardCellTest, TabletRankAreaIsWider) {
    ScreenAs tablet{1, SysUserInterfaceIdiom::pad};
    auto contents = make<LDLeaderboardCellContents>();
    contents->setScore(scoreAt(5));
    EXPECT_EQ(contents->rankAvailableWidth(), 42);
    contents->setScore(scoreAt(5000));
    EXPECT_EQ(contents->rankAvailableWidth(), 84);
}

TEST_F(LDLeaderboardCellTest, ScoreOfAnotherRankWidthUpdatesTheRowsBackgrounds) {
    auto cell = make<LDLeaderboardCell>(SysTableViewCellStyle::defaultStyle, "score");
    cell->setTheme(theme);
    auto contents = make<LDLeaderboardCellContents>();
    cell->setContentsArray({contents});
    cell->setLeaderboardCellStyles({2});
    // The width goes from 0 to 37 here, which is the change that makes the cell hand over its
    // values.
    contents->setScore(scoreAt(999));
    // The styles reach the backgrounds with the width change.
    EXPECT_EQ(cell->leaderboardBackgroundView()->rankWidths(), std::vector<double>{37});
    EXPECT_EQ(cell->leaderboardBackgroundView()->leaderboardCellStyles(), std::vector<std::int32_t>{2});

    // 999 to 1000 crosses from three digits to four, so the width changes from 37 to 74. The
    // selected background must follow too, or the rank area would jump when the row is selected.
    contents->setScore(scoreAt(1000));
    EXPECT_EQ(cell->leaderboardBackgroundView()->rankWidths(), std::vector<double>{74});
    EXPECT_EQ(cell->selectedLeaderboardBackgroundView()->rankWidths(), std::vector<double>{74});

    // Same width: the backgrounds are not asked, so a style set meanwhile stays with the cell.
    cell->setLeaderboardCellStyles({3});
    contents->setScore(scoreAt(1001));
    EXPECT_EQ(cell->leaderboardBackgroundView()->leaderboardCellStyles(), std::vector<std::int32_t>{2});
    // Setting the locations updates the backgrounds regardless of the rank width, and the style 3
    // that was waiting in the cell goes along.
    cell->setLeaderboardSectionLocations(std::vector<Location>{Location::top});
    EXPECT_EQ(cell->leaderboardBackgroundView()->leaderboardCellStyles(), std::vector<std::int32_t>{3});
    EXPECT_EQ(cell->leaderboardBackgroundView()->sectionLocation(), Location::top);
}

// Border 1 lengthens the fill by 2 at the bottom, 2 moves the top up by 2, and 3 does both, giving
// 4 more in height. The value is not read as a set of bits: 7 contains both 1 and 2 but leaves the
// fill as it was.
TEST_F(LDLeaderboardCellTest, BorderStylesReachBeyondTheBaseFill) {
    struct Case {
        std::int32_t border;
        double dy, dh;
    } cases[] = {{0, 0, 0}, {1, 0, 2}, {2, -2, 2}, {3, -2, 4}, {7, 0, 0}};
    // The qualified name calls the base class version and bypasses the override, giving the fill
    // before a border style is applied.
    DwRect base = background({2})->LDCellBackgroundView::fillRectForCell(0);
    for (const Case& c : cases) {
        DwRect rect = background({2}, {c.border})->fillRectForCell(0);
        EXPECT_EQ(rect.origin.y, base.origin.y + c.dy) << c.border;
        EXPECT_EQ(rect.size.height, base.size.height + c.dh) << c.border;
        EXPECT_EQ(rect.origin.x, base.origin.x);
        EXPECT_EQ(rect.size.width, base.size.width);
    }
}

// Styles 2, 3 and 4 split the path if there is a real rank width; a width of 1.0 counts as none.
// With 37 the gap runs from 37 to 39 after the left edge of the fill, so the probe at 38 hits it,
// and the one at 40 must be filled in either case.
TEST_F(LDLeaderboardCellTest, RankAreaSplitsThePathOnlyForScoreStylesWithARankWidth) {
    DwRect fill = background({2})->fillRectForCell(0);
    struct Case {
        std::int32_t style;
        double width;
        bool split;
    } cases[] = {{2, 37, true}, {3, 74, true}, {4, 37, true}, {2, 1.0, false}, {1, 37, false}, {0, 37, false}};
    for (const Case& c : cases) {
        DwPath path = background({c.style}, {}, {c.width})->fillPathForCell(0);
        // A split path leaves the 2-point gap after the rank area unfilled.
        bool gap = !covers(path, {fill.origin.x + c.width + 1, fill.midY()});
        EXPECT_EQ(gap, c.split) << c.style << " " << c.width;
        EXPECT_TRUE(covers(path, {fill.origin.x + c.width + 3, fill.midY()}));
    }
}

// Styles 2 and 3 swap roles between the devices: 2 is washed on the phone and 3 on the pad. The
// probe in the middle of the row is well past the rank area. The tolerance allows for rounding to
// 8 bits, where 0.15 becomes 38 of 255.
TEST_F(LDLeaderboardCellTest, WashFollowsStyleAndDevice) {
    // The theme has no fill pictures, so only the black wash can colour the row.
    struct Case {
        SysUserInterfaceIdiom idiom;
        std::int32_t style;
        bool wash;
    } cases[] = {
        {SysUserInterfaceIdiom::phone, 2, true},  {SysUserInterfaceIdiom::pad, 3, true},
        {SysUserInterfaceIdiom::phone, 3, false}, {SysUserInterfaceIdiom::pad, 2, false},
        {SysUserInterfaceIdiom::phone, 1, true},  {SysUserInterfaceIdiom::phone, 4, false},
    };
    for (const Case& c : cases) {
        ScreenAs screen{1, c.idiom};
        Ref<DwImage> image = drawnImage(background({c.style}, {}, {37}));
        double alpha = image->pixelAt(150, 30).alpha;
        EXPECT_NEAR(alpha, c.wash ? 0.15 : 0, 0.02) << int(c.idiom) << " style " << c.style;
    }
}

// The arrays may be shorter than the cell count, and an index past their end reads as 0, even
// index 5 in a view of two cells. Style 0 draws nothing, and a border style of 0 leaves the fill
// of the base class.
TEST_F(LDLeaderboardCellTest, MissingStyleArraysReadAsStyleZero) {
    // A show-more cell has no styles and a header cell no border styles: nothing is indexed past them.
    auto view = background({});
    view->setCellCount(2);
    EXPECT_EQ(view->cellStyleForCellIndex(1), 0);
    EXPECT_EQ(view->borderStyleForCellIndex(1), 0);
    EXPECT_EQ(view->rankWidthForCellIndex(5), 0);
    EXPECT_EQ(view->fillRectForCell(1), view->LDCellBackgroundView::fillRectForCell(1));
    EXPECT_TRUE(isClear(drawnImage(view)));
    auto header = background({1, 1});
    header->setCellCount(2);
    EXPECT_EQ(header->fillRectForCell(1), header->LDCellBackgroundView::fillRectForCell(1));
    EXPECT_FALSE(isClear(drawnImage(header)));
}

// With one cell the stretchable part begins after the rank area and its gap, 37 + 2 = 39, and ends
// 12 before the right edge, so 51 of the 300 points stay fixed.
TEST_F(LDLeaderboardCellTest, SeveralCellsKeepTheirStretchAndLocations) {
    auto view = background({2}, {}, {37});
    view->updateContentStretchForFrame({0, 0, 300, 60});
    DwRect single = view->contentStretch();
    EXPECT_NEAR(single.origin.x, 39.0 / 300, 1e-9);
    EXPECT_NEAR(single.size.width, (300 - 51.0) / 300, 1e-9);
    EXPECT_NEAR(single.origin.y, 12.0 / 60, 1e-9);

    // Two cells have no single stretch that suits both, so the update leaves the old one. Had it
    // used the new width of 74, the origin would have moved to 76 of 300. The single section
    // location is likewise not taken over.
    view->setCellCount(2);
    view->setRankWidths({74, 37});
    view->updateContentStretchForFrame({0, 0, 300, 60});
    EXPECT_EQ(view->contentStretch(), single);
    view->setSectionLocationAnimated(Location::top, false);
    EXPECT_EQ(view->sectionLocation(), Location::unset);
}

// The placeholder is drawn when there is no score. It has to go on reuse, since a recycled cell
// would otherwise show it until its next score arrives.
TEST_F(LDLeaderboardCellTest, ContentsDrawNothingWithoutScoreOrPlaceholder) {
    auto contents = make<LDLeaderboardCellContents>();
    contents->setTheme(theme);
    contents->setFrame({0, 0, 300, 60});
    EXPECT_TRUE(isClear(drawnImage(contents)));
    contents->setPlaceholderString("Nobody yet");
    EXPECT_FALSE(isClear(drawnImage(contents)));
    contents->prepareForReuse();
    EXPECT_FALSE(contents->placeholderString());
    EXPECT_TRUE(isClear(drawnImage(contents)));
}

TEST_F(LDLeaderboardCellTest, OnlyTheLocalPlayersOwnRowShowsThePercentile) {
    // The score text is drawn right of the rank area; the percentile makes it longer.
    auto inkWidth = [&](const Ref<LDPlayer>& player) {
        auto contents = make<LDLeaderboardCellContents>();
        contents->setTheme(theme);
        contents->setFrame({0, 0, 300, 60});
        contents->setScore(scoreAt(3));
        contents->setTotalScores(100);
        contents->setPlayer(player);
        Ref<DwImage> image = drawnImage(contents);
        int right = 0;
        for (int y = 30; y < 60; ++y)
            for (int x = 50; x < 300; ++x)
                if (image->pixelAt(x, y).alpha > 0.1)
                    right = std::max(right, x);
        return right;
    };
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    // The twin shares the local player's internal record but is a separate, plain LDPlayer. It
    // must be treated like no player at all, so having the same record is not enough to get the
    // percentile.
    auto twin = make<LDPlayer>(local->internal());
    EXPECT_GT(inkWidth(local), inkWidth(twin) + 10);
    EXPECT_EQ(inkWidth(twin), inkWidth(nullptr));
}

} // namespace
