/*
 * Checks how the theme reaches search bars, how a bar keeps its cancel button, and how the search
 * field and the cancel button are measured. Theming a navigation bar fills a class-wide appearance
 * that library search bars read, so the test of it clears that shared state before and after.
 */
#include "ludora/controls/LDSearchBar.h"
#include "ludora/controls/LDNavigationBarAdditions.h"
#include "ludora/controls/LDSearchBarCancelButton.h"
#include "ludora/controls/LDSearchField.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysSearchField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/theme/LDSearchBarAppearance.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Each call makes a new theme, so a test that compares themes or their images keeps the one it
// got.
Ref<LDUITheme> theme() {
    return make<LDUITheme>(LDImageAtlas::imageAtlasWithNameInBundle("Ludora", LDLudoraBundle()));
}

TEST(LDSearchBar, ThemingABarDressesEveryLibrarySearchBarAndNoOther) {
    SysUIDriver driver;
    // The appearance outlives a single bar. Left filled, it would give the new bar a background
    // before anything is themed.
    LDSearchBarClassAppearance() = {};
    auto looks = theme();
    auto ours = LDSearchBar::searchBarWithTheme(looks);
    auto plain = make<SysSearchBar>();
    EXPECT_EQ(ours->theme(), looks);
    EXPECT_TRUE(ours->usesEmbeddedAppearance());
    EXPECT_FALSE(ours->backgroundImage());

    // The theme is applied to a navigation bar, after the search bar was made. That bar shows the
    // images all the same, so it looks them up when asked and not when it is created.
    _ldApplyTheme(*make<SysNavigationBar>(), looks);
    Ref<SysImage> background = ours->backgroundImage();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->size(), looks->image(LDThemeImage::toolbarBackgroundImage)->size());
    Ref<SysImage> field = ours->searchFieldBackgroundImageForState(SysControlStateHighlighted);
    ASSERT_TRUE(field) << "the normal state's stands for the others";
    EXPECT_EQ(field->size(), looks->image(LDThemeImage::searchbarBezelImage)->size());
    EXPECT_FALSE(plain->backgroundImage());
    LDSearchBarClassAppearance() = {};
}

TEST(LDSearchBar, AHiddenCancelButtonLeavesTheBarButStaysForTheNextTime) {
    SysUIDriver driver;
    auto bar = LDSearchBar::searchBarWithTheme(theme());
    driver.window()->addSubview(bar);
    bar->setShowsCancelButton(true);
    Ref<SysButton> cancel = bar->cancelButton();
    ASSERT_TRUE(cancel);
    bar->setShowsCancelButton(false);
    // The button's removal is checked after a second of the driver's time, and the bar must still
    // return the same button.
    driver.advance(1);
    EXPECT_EQ(cancel->superview(), nullptr);
    EXPECT_EQ(bar->cancelButton(), cancel);
    bar->setShowsCancelButton(true);
    driver.render();
    EXPECT_EQ(bar->cancelButton(), cancel);
    EXPECT_EQ(cancel->superview(), bar);
}

TEST(LDSearchField, ItSitsOnTheBezelWithItsTextInset) {
    SysUIDriver driver;
    auto looks = theme();
    auto field = make<LDSearchField>(looks);
    Ref<SysImage> bezel = looks->image(LDThemeImage::searchbarBezelImage);
    EXPECT_EQ(field->frame(), (DwRect{0, 0, 0, bezel->size().height}));
    EXPECT_EQ(field->borderStyle(), SysTextBorderStyle::none);
    ASSERT_TRUE(field->background());
    EXPECT_EQ(field->background()->size(), bezel->size());
    EXPECT_EQ(field->disabledBackground(), field->background());
    // The text is inset by 28 on both sides and 6 at the top: 200 - 56 = 144 wide and 31 - 6 = 25
    // high. The editing rectangle uses the same insets and also keeps the origin of its bounds, so
    // x is 10 + 28 = 38.
    EXPECT_EQ(field->textRectForBounds({0, 0, 200, 31}), (DwRect{28, 6, 144, 25}));
    EXPECT_EQ(field->editingRectForBounds({10, 2, 100, 31}), (DwRect{38, 8, 44, 25}));
}

TEST(LDSearchBarCancelButton, ItIsALittleLargerThanTheHostsButton) {
    auto ours = make<LDSearchBarCancelButton>("Cancel");
    auto host = make<SysNavigationButton>(SysNavigationButton::Kind::bordered, "Cancel");
    DwSize a = ours->sizeThatFits({}), b = host->sizeThatFits({});
    EXPECT_EQ(a, (DwSize{b.width + 20, b.height + 1}));
}

} // namespace
} // namespace ludora
