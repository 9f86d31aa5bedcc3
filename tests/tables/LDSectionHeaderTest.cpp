/*
 * Checks how a section header picks a font size for its texts and places them beside its
 * ornaments. The helpers measure the same strings with the theme's fonts, so a test can work out a
 * width at which a chosen size just fits, build a header with that much room, and read the result
 * from its labels. Frames and sizes are valid after a layout; a header already laid out needs
 * setNeedsLayout before layoutIfNeeded to take in a change. Each test creates its driver before it
 * touches fonts or views.
 */
#include "ludora/tables/LDSectionHeader.h"

#include "ludora/host/text/SysFont.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDTableView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ludora {
namespace {

using Style = LDSectionHeaderStyle;

// The alternate is much shorter than the primary text, so there are widths at which it fits at a
// size where the primary does not.
const std::string primary = "Achievements of the Week";
const std::string secondary = "(12)";
const std::string alternate = "Achievements";

/// Both texts side by side at one size, as the header measures them.
double pairWidth(const std::string& left, double size) {
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    return SysStringSizeWithFont(left, theme->font(LDThemeFont::boldHeaderBodyFontOfSize, size)).width +
           SysStringSizeWithFont(secondary, theme->font(LDThemeFont::headerBodyFontOfSize, size)).width;
}

/// A header without ornaments whose texts have `available` points, laid out once.
Ref<LDSectionHeader> headerWithRoom(double available, std::optional<std::string> alternateText = std::nullopt) {
    auto header = make<LDSectionHeader>();
    header->setTheme(LDUITheme::sharedTheme());
    header->setStyle(Style::plain);
    header->setPrimaryText(primary);
    header->setSecondaryText(secondary);
    header->setAlternatePrimaryText(std::move(alternateText));
    header->setFrame({0, 0, available + 8, 44}); // the ornament gaps count even without ornaments
    header->layoutIfNeeded();
    return header;
}

double leftSize(const Ref<LDSectionHeader>& header) {
    return header->leftLabel()->font()->pointSize();
}

TEST(LDSectionHeader, ShrinksInHalfPointsUntilTheTextsFit) {
    SysUIDriver driver;
    auto roomy = headerWithRoom(400);
    EXPECT_EQ(leftSize(roomy), 17);
    EXPECT_EQ(roomy->rightLabel()->font()->pointSize(), 17);

    // Fits at 15.5 only; an alternate that fits at once does not win over the primary text.
    double room = pairWidth(primary, 15.5) + 0.1;
    // Makes sure the room lies between the widths at 15.5 and 16. The sizes 17, 16.5 and 16 then
    // fail and 15.5 is the first to fit; the 0.1 is there because a text must be narrower than its
    // room.
    ASSERT_GT(pairWidth(primary, 16), room);
    auto shrunk = headerWithRoom(room, alternate);
    EXPECT_EQ(leftSize(shrunk), 15.5);
    EXPECT_EQ(shrunk->rightLabel()->font()->pointSize(), 15.5);
    EXPECT_EQ(shrunk->leftLabel()->text(), primary);
}

TEST(LDSectionHeader, ShowsTheAlternateAtTheLargestSizeItFits) {
    SysUIDriver driver;
    // The alternate fits from 16 down (strictly), the primary text never.
    double room = pairWidth(alternate, 16) + 0.1;
    // At least as wide, not wider: a text exactly as wide as the room does not fit, so 16.5 is
    // ruled out on equality too.
    ASSERT_GE(pairWidth(alternate, 16.5), room);
    auto header = headerWithRoom(room, alternate);
    EXPECT_EQ(header->leftLabel()->text(), alternate);
    EXPECT_EQ(leftSize(header), 16);
    // The alternate replaces what the label shows, while the header's own primary text stays as it
    // was set.
    EXPECT_EQ(header->primaryText(), primary);
}

TEST(LDSectionHeader, WhenNothingFitsTheTextIsCutAtTheSmallestSize) {
    SysUIDriver driver;
    double room = 120;
    auto header = headerWithRoom(room);
    EXPECT_EQ(leftSize(header), 12.5) << "one step past the last size tried";
    // The secondary text is measured at 13, the last size tried, although the labels end up at
    // 12.5. What is left of the 120 points is the width to which the primary text is cut.
    double s =
        SysStringSizeWithFont(secondary, LDUITheme::sharedTheme()->font(LDThemeFont::headerBodyFontOfSize, 13)).width;
    double cut =
        SysStringSizeWithFontForWidth(primary, header->leftLabel()->font(), room - s, TyLineBreakMode::truncateTail)
            .width;
    EXPECT_NEAR(header->leftLabel()->frame().size.width, cut, 1);
    EXPECT_LE(header->rightLabel()->frame().maxX(), header->bounds().maxX());
}

TEST(LDSectionHeader, OrnamentStylesAndPlacement) {
    SysUIDriver driver;
    auto header = make<LDSectionHeader>();
    header->setFrame({0, 0, 320, 44});
    header->setPrimaryText("Friends");
    header->layoutIfNeeded(); // without a theme it lays out in the host's look
    EXPECT_FALSE(header->leftOrnamentView());
    EXPECT_FALSE(header->rightOrnamentView());
    EXPECT_EQ(leftSize(header), 17);

    header->setTheme(LDUITheme::sharedTheme());
    ASSERT_TRUE(header->leftOrnamentView());
    ASSERT_TRUE(header->rightOrnamentView());
    header->setNeedsLayout();
    header->layoutIfNeeded();
    DwRect left = header->leftOrnamentView()->frame(), label = header->leftLabel()->frame(),
           right = header->rightOrnamentView()->frame();
    EXPECT_NEAR(label.minX(), left.maxX() + 4, 1);
    EXPECT_NEAR(right.minX(), label.maxX() + 4, 1) << "no secondary text: the ornament follows the title";
    double lineHeight = header->leftLabel()->font()->lineHeight();
    // In a header 44 high the line ends at 38; the ornament is centred on that line and not on the
    // header.
    EXPECT_NEAR(label.maxY(), 44 - 6, 1) << "the text line rests 6 points above the bottom";
    EXPECT_NEAR(label.height(), lineHeight, 1);
    EXPECT_NEAR(left.midY(), label.midY(), 1);

    // A new style takes effect at the next layout.
    header->setStyle(Style::plain);
    EXPECT_FALSE(header->leftOrnamentView());
    EXPECT_FALSE(header->rightOrnamentView());
    header->setNeedsLayout();
    header->layoutIfNeeded();
    DwRect plain = header->leftLabel()->frame();
    // Centred as though both 4-point gaps were there: 4 points left of the middle.
    double texts = plain.width() + header->rightLabel()->frame().width();
    // If the texts were 100 points wide together, they would start at (320 - 108) / 2 = 106, where
    // true centring would give 110.
    EXPECT_NEAR(plain.minX(), (320 - (8 + texts)) / 2, 1);

    header->setStyle(Style::disclosure);
    EXPECT_FALSE(header->leftOrnamentView());
    ASSERT_TRUE(header->rightOrnamentView());
    EXPECT_EQ(header->rightOrnamentView()->image(),
              LDUITheme::sharedTheme()->image(LDThemeImage::sectionHeaderDisclosureTriangle));
    header->setNeedsLayout();
    header->layoutIfNeeded();
    // Compares with the frame of the plain style taken above, so the 2 points come from the style
    // alone.
    EXPECT_EQ(header->leftLabel()->frame().minY(), plain.minY() - 2) << "the triangle's text sits 2 points higher";
    EXPECT_EQ(header->preferredHeightForOrientation(1), 44.0);
}

TEST(LDSectionHeader, OnTheTabletOutsideATableTheTextsKeepClearOfTheSides) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto header = make<LDSectionHeader>();
    header->setTheme(LDUITheme::sharedTheme());
    header->setStyle(Style::plain);
    header->setPrimaryText(primary + " and of the Month, in Full");
    // Too long for 200 points at full size, so the texts press against both side margins: 8 on the
    // left and 200 - 8 = 192 on the right.
    header->setFrame({0, 0, 200, 44});
    header->layoutIfNeeded();
    EXPECT_GE(header->leftLabel()->frame().minX(), 8);
    EXPECT_LE(header->rightLabel()->frame().maxX(), 192);

    auto table = make<LDTableView>(DwRect{0, 0, 200, 400});
    table->addSubview(header);
    // Joining the table leaves the frame as it was, so the layout has to be asked for again before
    // the margins can change.
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_LT(header->leftLabel()->frame().minX(), 8) << "inside a table the whole width is used";
}

} // namespace
} // namespace ludora
