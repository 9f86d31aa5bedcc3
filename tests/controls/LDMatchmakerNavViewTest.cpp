/*
 * Checks the frames a matchmaker bar view gives itself and its one or two labels. The tests set
 * texts on the fixture's view, choose an idiom and a status bar orientation where these matter,
 * and then compare exact rectangles after layout or updateForMiniBarState. The view reads its size
 * from the shared screen state and takes no size argument, so that state has to be in place before
 * the layout call.
 */
#include "look/LookTestSupport.h"

#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysLabel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ludora;
using namespace ludora::test;

namespace {

class LDMatchmakerNavViewTest : public testing::Test {
protected:
    // The orientation is static state of SysScreen and outlives the test, so it goes back to
    // portrait here. Otherwise a landscape test would change the sizes the next test sees.
    ~LDMatchmakerNavViewTest() override { SysScreen::setStatusBarOrientation(SysInterfaceOrientation::portrait); }
    Ref<LDMatchmakerNavView> view = make<LDMatchmakerNavView>();
};

TEST_F(LDMatchmakerNavViewTest, TakesTheSizeOfItsBar) {
    struct Case {
        SysUserInterfaceIdiom idiom;
        SysInterfaceOrientation orientation;
        DwSize size;
    } cases[] = {
        {SysUserInterfaceIdiom::phone, SysInterfaceOrientation::landscapeLeft, {320, 32}},
        {SysUserInterfaceIdiom::phone, SysInterfaceOrientation::landscapeRight, {320, 32}},
        {SysUserInterfaceIdiom::phone, SysInterfaceOrientation::portrait, {190, 44}},
        {SysUserInterfaceIdiom::pad, SysInterfaceOrientation::landscapeLeft, {190, 44}},
        {SysUserInterfaceIdiom::pad, SysInterfaceOrientation::portraitUpsideDown, {190, 44}},
    };
    // One view goes through all the cases, so each layout has to work the size out afresh. The
    // third case also proves that a view 320 wide shrinks back to 190.
    for (const Case& c : cases) {
        ScreenAs screen(1, c.idiom);
        SysScreen::setStatusBarOrientation(c.orientation);
        view->layout();
        EXPECT_EQ(view->frame(), (DwRect{0, 0, c.size.width, c.size.height}))
            << int(c.idiom) << " " << int(c.orientation);
    }
}

TEST_F(LDMatchmakerNavViewTest, ATitleAloneIsCentredVertically) {
    view->titleLabel()->setText("Invite Friends");
    view->updateForMiniBarState(false);
    // The title is 20 high in a bar of 44, so its top is (44 - 20) / 2 = 12. In the mini bar below
    // it is (32 - 20) / 2 = 6.
    EXPECT_EQ(view->titleLabel()->frame(), (DwRect{0, 12, 190, 20}));
    EXPECT_EQ(view->titleLabel()->font()->pointSize(), 17);
    EXPECT_EQ(view->titleLabel()->autoresizingMask(), SysViewAutoresizingFlexibleWidth);
    EXPECT_FALSE(view->playersLabel());

    ScreenAs screen(1, SysUserInterfaceIdiom::phone);
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::landscapeLeft);
    view->updateForMiniBarState(true);
    EXPECT_EQ(view->titleLabel()->frame(), (DwRect{0, 6, 320, 20}));
    EXPECT_EQ(view->titleLabel()->font()->pointSize(), 18);
}

TEST_F(LDMatchmakerNavViewTest, APlayerRangeMakesASecondLine) {
    view->titleLabel()->setText("Invite Friends");
    view->setPlayerRangeText("2-4 Players");
    ASSERT_TRUE(view->playersLabel());
    EXPECT_EQ(view->playersLabel()->superview(), view);
    view->layout();
    double lineHeight = SysFont::systemFontOfSize(12)->lineHeight();
    EXPECT_EQ(view->titleLabel()->frame(), (DwRect{0, 4, 190, 20}));
    // The second line starts where the title ends, 4 + 20 = 24.
    EXPECT_EQ(view->playersLabel()->frame(), (DwRect{0, 24, 190, lineHeight}));
    EXPECT_EQ(view->playersLabel()->textAlignment(), SysTextAlignment::center);
}

TEST_F(LDMatchmakerNavViewTest, TheMiniBarCentresBothTextsAsOneGroup) {
    ScreenAs screen(1, SysUserInterfaceIdiom::phone);
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::landscapeLeft);
    view->titleLabel()->setText("Invite Friends");
    view->setPlayerRangeText("2-4 Players");
    view->updateForMiniBarState(true);

    Ref<SysLabel> title = view->titleLabel(), players = view->playersLabel();
    // The huge limit leaves the labels unconstrained, so these are the natural widths of the
    // texts.
    double tw = title->sizeThatFits({1e6, 1e6}).width, pw = players->sizeThatFits({1e6, 1e6}).width;
    double lineHeight = SysFont::systemFontOfSize(17)->lineHeight();
    // Both texts and the gap of 10 are centred around 160, the middle of 320. With widths of 100
    // and 70 the group is 180 wide: x is 70, the players start at 180 and end at 250, which leaves
    // 70 on either side.
    double x = std::round(160 - (tw + pw + 10) / 2);
    EXPECT_EQ(title->frame(), (DwRect{x, 6, tw, 20}));
    EXPECT_EQ(players->frame(), (DwRect{x + tw + 10, std::floor((32 - lineHeight) / 2), pw, lineHeight}));
    EXPECT_EQ(title->textAlignment(), SysTextAlignment::right);
    EXPECT_EQ(players->textAlignment(), SysTextAlignment::left);
    EXPECT_EQ(title->autoresizingMask(), SysViewAutoresizingNone);
}

TEST_F(LDMatchmakerNavViewTest, NoRangeTakesTheSecondLineAway) {
    view->setPlayerRangeText("2-4 Players");
    // Holding the first label keeps it alive after the view lets go of it. Its superview can then
    // still be asked for, and the label made later can't turn up at the same address.
    Ref<SysLabel> first = view->playersLabel();
    view->setPlayerRangeText(std::nullopt);
    EXPECT_FALSE(view->playersLabel());
    EXPECT_FALSE(first->superview());
    view->layout();
    EXPECT_EQ(view->titleLabel()->frame(), (DwRect{0, 12, 190, 20}));

    view->setPlayerRangeText("2 Players");
    ASSERT_TRUE(view->playersLabel());
    EXPECT_NE(view->playersLabel(), first);
    EXPECT_EQ(view->playersLabel()->text(), "2 Players");
}

} // namespace
