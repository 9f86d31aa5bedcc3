/*
 * Checks four small table views by building each one, laying it out or drawing it, and then
 * reading frames, texts, tiles or pixels. Every test creates a SysUIDriver first, which also
 * supplies the window and the snapshots that some of them use. Expected positions follow from the
 * round sizes handed in, so a changed size needs new numbers in the checks after it. Where a part
 * is replaced, the test keeps its own reference to the old part to see that it was detached.
 */
#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/GradientSeparator.h"
#include "ludora/tables/LDDualThreeLineCellContents.h"
#include "ludora/tables/LDImageBackgroundView.h"
#include "ludora/tables/LDProgressLabel.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Marking the view first makes sure that layoutIfNeeded has work to do. The pass runs inside the
// call, so frames can be read straight after it.
void layOut(const Ref<SysView>& view) {
    view->setNeedsLayout();
    view->layoutIfNeeded();
}

// Both conditions count: an indicator that animates without a superview, or sits in the view
// without animating, is not showing. A false result does not tell which one failed.
bool spinnerShows(const LDProgressLabel& label) {
    return label.activityIndicator()->superview() && label.activityIndicator()->isAnimating();
}

TEST(LDProgressLabel, ShowsTheLoadingTextUntilLoadingEndsAndThenTheCallersText) {
    SysUIDriver driver;
    auto label = make<LDProgressLabel>(DwRect{0, 0, 300, 40});
    driver.window()->addSubview(label);
    label->setText("Done");
    layOut(label);
    EXPECT_EQ(label->label()->text(), LDLocalizedString("LOADING_LABEL")) << "a text alone shows nothing yet";
    EXPECT_TRUE(spinnerShows(*label));
    // Spinner and text are centred as a pair, five points apart.
    DwRect spinner = label->activityIndicator()->frame(), text = label->label()->frame();
    EXPECT_EQ(text.minX(), spinner.maxX() + 5);
    // The middle of the pair is the mean of its outer edges, and half the width of 300 gives 150.
    // The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR((spinner.minX() + text.maxX()) / 2, 150, 1);

    label->setLoading(false);
    layOut(label);
    EXPECT_EQ(label->label()->text(), "Done");
    EXPECT_FALSE(label->activityIndicator()->superview());
    EXPECT_FALSE(label->activityIndicator()->isAnimating());
    EXPECT_NEAR(label->label()->frame().midX(), 150, 1);

    // A text set while nothing is loading does not reach the inner label, and repeating the
    // current loading state does not bring it in either, so "Done" stays.
    label->setText("Again");
    label->setLoading(false); // unchanged: nothing happens
    EXPECT_EQ(label->label()->text(), "Done");

    // No layout pass follows, so the setter itself has to swap the text and start the spinner.
    label->setLoading(true);
    EXPECT_EQ(label->label()->text(), LDLocalizedString("LOADING_LABEL"));
    EXPECT_TRUE(spinnerShows(*label));
}

TEST(GradientSeparator, IsSolidForThreeQuartersAndThenFadesOut) {
    SysUIDriver driver;
    auto ground = make<SysView>(DwRect{0, 0, 200, 40});
    ground->setBackgroundColor(SysColor::blackColor());
    driver.window()->addSubview(ground);
    auto separator = make<GradientSeparator>();
    ground->addSubview(separator);
    // With a width of 100 the solid part ends at 75 and the fade covers the last 25 points. The
    // centre of pixel 87 is 87.5, half way through, so 0.12 falls to 0.06 there; pixel 74 is the
    // last solid one.
    separator->setFrame({0, 10, 100, 4});
    auto picture = driver.snapshot();
    // The ground is black, so the red value shows what the separator adds. Row 11 lies inside the
    // line, which covers rows 10 to 13.
    auto grey = [&](int x) {
        return picture->pixelAt(x, 11).red;
    };
    EXPECT_NEAR(grey(10), 0.12, 0.01);
    EXPECT_NEAR(grey(74), 0.12, 0.01);
    EXPECT_NEAR(grey(87), 0.06, 0.015) << "half way through the fade";
    EXPECT_LT(grey(99), 0.01);
    EXPECT_EQ(grey(100), 0) << "nothing beyond the end";
    EXPECT_EQ(picture->pixelAt(10, 9).red, 0) << "nothing above the line";

    // The pixel read next was inside the line before, so black there shows that an empty frame
    // draws nothing.
    separator->setFrame({0, 10, 0, 0});
    picture = driver.snapshot();
    EXPECT_EQ(picture->pixelAt(0, 10).red, 0);
}

TEST(LDDualThreeLineCellContents, StacksTwoHalvesAroundAOnePointSeparator) {
    SysUIDriver driver;
    auto contents = make<LDDualThreeLineCellContents>();
    // The height is chosen to divide evenly: 44 + 1 + 44 = 89.
    contents->setFrame({0, 0, 320, 89});
    const Ref<LDMultilineCellContentView> top = contents->topContents();
    const Ref<LDMultilineCellContentView> bottom = contents->bottomContents();
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(contents->topContents(), top) << "made once";
    layOut(contents);
    EXPECT_EQ(top->frame(), (DwRect{0, 0, 320, 44}));
    EXPECT_EQ(contents->separatorView()->frame(), (DwRect{0, 44, 320, 1}));
    EXPECT_EQ(bottom->frame(), (DwRect{0, 45, 320, 44}));
    EXPECT_EQ(contents->preferredHeightForOrientation(4), 44.0);

    auto other = LDMultilineCellContentView::threeLineContentViewWithTheme(LDUITheme::sharedTheme());
    // The swap has to detach the old half and attach the new one in the setter, as no layout pass
    // runs before the checks.
    contents->setBottomContents(other);
    EXPECT_FALSE(bottom->superview());
    EXPECT_EQ(other->superview(), contents);
}

TEST(LDImageBackgroundView, TilesTheThemesPictureForTheOrientationOrTheOwnersPicture) {
    SysUIDriver driver;
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    auto view = make<LDImageBackgroundView>(DwRect{0, 0, 320, 480});
    driver.window()->addSubview(view);
    EXPECT_EQ(view->backgroundImageForCurrentWidth(), theme->backgroundImageForOrientation(1));
    // Only the frame changes here, so the choice of picture has to follow the width: 320 asks for
    // orientation 1 and 480 for orientation 4.
    view->setFrame({0, 0, 480, 320});
    EXPECT_EQ(view->backgroundImageForCurrentWidth(), theme->backgroundImageForOrientation(4));

    layOut(view);
    ASSERT_FALSE(view->backgroundTiles().empty());
    // This reference keeps the tile alive after the view drops it, so its superview can still be
    // read.
    Ref<SysImageView> oldTile = view->backgroundTiles()[0][0];
    EXPECT_EQ(oldTile->superview(), view);

    Ref<SysImage> owners = theme->image(LDThemeImage::navbarShadowImage);
    ASSERT_TRUE(owners);
    // Setting a picture clears the tiles but builds no new ones; they come with the next layout
    // pass, hence the empty check before it and the filled one after.
    view->setBackgroundImage(owners);
    EXPECT_TRUE(view->backgroundTiles().empty());
    EXPECT_FALSE(oldTile->superview()) << "the old tiles go at once";
    layOut(view);
    ASSERT_FALSE(view->backgroundTiles().empty());
    for (const auto& row : view->backgroundTiles())
        for (const auto& tile : row)
            EXPECT_EQ(tile->image(), owners);
}

} // namespace
} // namespace ludora
