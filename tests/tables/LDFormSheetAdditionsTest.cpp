/*
 * Checks two groups of helpers that work on a navigation controller: one puts picture pieces round
 * its view and reports the content insets they need, the other swaps the application's status bar
 * style while a screen shows. The frame test adds the frame, reads the insets back through the
 * query functions, then repeats the call and tries a controller with a hidden bar. The status bar
 * test runs save and restore on a tablet first and on a handset afterwards. That style is shared
 * by the whole application, so the test puts the standard style back when it ends.
 */
#include "ludora/tables/LDFormSheetAdditions.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// The frame pieces in the view: image views showing one of the theme's form-sheet pictures.
int framePieces(const Ref<SysView>& view) {
    // Counts just the left picture, compared by image identity, so one complete frame gives 1 and
    // a frame added twice would give 2.
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    int count = 0;
    for (const auto& subview : view->subviews())
        if (auto image = std::dynamic_pointer_cast<SysImageView>(subview))
            count += image->image() == theme->image(LDThemeImage::formSheetFrameLeft);
    return count;
}

Ref<SysImageView> leftPiece(const Ref<SysView>& view) {
    for (const auto& subview : view->subviews())
        if (auto image = std::dynamic_pointer_cast<SysImageView>(subview))
            if (image->image() == LDUITheme::sharedTheme()->image(LDThemeImage::formSheetFrameLeft))
                return image;
    return nullptr;
}

TEST(LDFormSheetAdditions, TheFrameIsAddedOnceBelowTheBar) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto navigation = make<SysNavigationController>(make<SysViewController>());
    EXPECT_FALSE(_ldHasFormSheetImages(navigation));
    EXPECT_EQ(_ldFormSheetContentInsets(navigation), DwEdgeInsets{}) << "zero before the frame";

    DwEdgeInsets insets = _ldAddFormSheetFrameImages(navigation);
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    // The insets run top, left, bottom, right, and are the picture sizes less 8 at the sides and 7
    // at the bottom: a left picture 20 points wide would give a left inset of 12. The top stays 0.
    DwEdgeInsets expected{0, theme->image(LDThemeImage::formSheetFrameLeft)->size().width - 8,
                          theme->image(LDThemeImage::formSheetFrameBottom)->size().height - 7,
                          theme->image(LDThemeImage::formSheetFrameRight)->size().width - 8};
    EXPECT_EQ(insets, expected);
    EXPECT_TRUE(_ldHasFormSheetImages(navigation));
    EXPECT_EQ(_ldFormSheetContentInsets(navigation), insets);
    EXPECT_TRUE(navigation->navigationBar()->clipsToBounds());
    ASSERT_TRUE(leftPiece(navigation->view()));
    EXPECT_EQ(leftPiece(navigation->view())->frame().minY(), navigation->navigationBar()->frame().size.height);

    EXPECT_EQ(_ldAddFormSheetFrameImages(navigation), insets);
    EXPECT_EQ(framePieces(navigation->view()), 1) << "a second call adds nothing";

    auto barless = make<SysNavigationController>(make<SysViewController>());
    barless->setNavigationBarHidden(true);
    _ldAddFormSheetFrameImages(barless);
    ASSERT_TRUE(leftPiece(barless->view()));
    EXPECT_EQ(leftPiece(barless->view())->frame().minY(), 0) << "no bar, no offset";
}

TEST(LDFormSheetAdditions, TheHandsetShowsTheBlackStatusBarWhileAScreenShows) {
    // Declared before the drivers, so its destructor runs after theirs and resets the shared style
    // even when the test leaves early.
    struct Restore {
        ~Restore() { SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle::standard, false); }
    } restore;
    {
        // The inner block ends the tablet driver before the handset driver is made.
        SysUIDriver driver(SysUIDevice::tablet);
        auto navigation = make<SysNavigationController>();
        SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle::blackTranslucent, false);
        _ldSaveStatusBarStyle(navigation, true);
        EXPECT_EQ(SysApplication::statusBarStyle(), SysStatusBarStyle::blackTranslucent) << "untouched on a tablet";
        SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle::standard, false);
        _ldRestoreStatusBarStyle(navigation, true);
        EXPECT_EQ(SysApplication::statusBarStyle(), SysStatusBarStyle::standard);
    }
    SysUIDriver driver(SysUIDevice::handset);
    auto navigation = make<SysNavigationController>();
    SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle::blackTranslucent, false);
    _ldRestoreStatusBarStyle(navigation, false);
    EXPECT_EQ(SysApplication::statusBarStyle(), SysStatusBarStyle::blackTranslucent) << "nothing saved yet";

    _ldSaveStatusBarStyle(navigation, true);
    EXPECT_EQ(SysApplication::statusBarStyle(), SysStatusBarStyle::blackOpaque);
    EXPECT_TRUE(SysApplication::statusBarStyleChangeAnimated());
    _ldRestoreStatusBarStyle(navigation, false);
    EXPECT_EQ(SysApplication::statusBarStyle(), SysStatusBarStyle::blackTranslucent);
    EXPECT_FALSE(SysApplication::statusBarStyleChangeAnimated());
    // The style is changed without the helper, so the second restore can bring the translucent
    // style back only from what was saved earlier.
    SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle::standard, false);
    _ldRestoreStatusBarStyle(navigation, false);
    EXPECT_EQ(SysApplication::statusBarStyle(), SysStatusBarStyle::blackTranslucent) << "the saved style stays";
}

} // namespace
} // namespace ludora
