// The small views: the inset captive view, the invite header, the rotated icon and the mask view, and the
// display face that the two headers share.

#include "look/LookTestSupport.h"
#include "look/text/LDTextTestSupport.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/controls/LDInsetCaptiveView.h"
#include "ludora/controls/LDInviteHeaderView.h"
#include "ludora/controls/LDMaskView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/draw/SysApplicationIcon.h"
#include "ludora/host/text/TyFontManager.h"
#include "ludora/players/LDGame.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

/// Sets a value of the main bundle's information dictionary for the life of the object.
class MainBundleValue {
public:
    // The old value is saved before the new one is set. A key that was absent is saved as an empty
    // value, and the destructor puts that back.
    MainBundleValue(const char* key, SysValue value)
        : _key(key)
        , _old(SysBundle::mainBundle()->objectForInfoDictionaryKey(key).value_or(SysValue())) {
        SysBundle::mainBundle()->setInfoDictionaryValue(_key, std::move(value));
    }
    ~MainBundleValue() { SysBundle::mainBundle()->setInfoDictionaryValue(_key, _old); }

private:
    std::string _key;
    SysValue _old;
};

/// Gives the running game another name for the life of the object.
class CurrentGameName {
public:
    // The initializer copies the old name before the body replaces it, and the destructor restores
    // it. An empty optional makes the game nameless.
    explicit CurrentGameName(std::optional<std::string> name)
        : _old(LDGame::currentGame()->internal()->name) {
        LDGame::currentGame()->internal()->name = std::move(name);
    }
    ~CurrentGameName() { LDGame::currentGame()->internal()->name = _old; }

private:
    std::optional<std::string> _old;
};

// The font lookup gives null while the face is not registered, so it serves as the probe. The size
// has no part in the answer.
bool displayFaceRegistered() {
    return TyFont::fontWithName("Vellant-Regular", 12) != nullptr;
}

// Runs the view's own drawRect without a window. That method draws into the current context, so
// the bitmap is pushed before the call and popped after it. At scale 1 a pixel of the result is a
// point of the view.
Ref<DwImage> drawnView(const Ref<SysView>& view) {
    auto context = DwContext::createBitmap(view->bounds().size, 1);
    DwContext::pushCurrent(context);
    view->drawRect(view->bounds());
    DwContext::popCurrent();
    return context->makeImage();
}

} // namespace

TEST(LDInsetCaptiveView, FramesItsOneSubviewWithinTheInsets) {
    auto captive = make<LDInsetCaptiveView>();
    // A view made without a frame stretches with its parent, while one made with a frame gets no
    // autoresizing at all.
    EXPECT_EQ(captive->autoresizingMask(),
              unsigned(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight));
    EXPECT_EQ(make<LDInsetCaptiveView>(DwRect{0, 0, 1, 1})->autoresizingMask(), 0u);
    captive->setFrame({0, 0, 320, 44});
    auto bar = make<SysView>();
    captive->setCaptiveSubview(bar);
    captive->setContentInsets({0, 10, 0, 10});
    EXPECT_TRUE(captive->needsLayout());
    captive->layoutIfNeeded();
    // The side insets leave 320 - 10 - 10 = 300 points of width. Top and bottom have none, so the
    // full height of 44 stays.
    EXPECT_EQ(bar->frame(), DwRect(10, 0, 300, 44));

    auto other = make<SysView>();
    // A second captive view takes the place of the first, which leaves the hierarchy. The change
    // must also ask for layout, or layoutIfNeeded would leave the new view without its frame.
    captive->setCaptiveSubview(other);
    EXPECT_FALSE(bar->superview());
    EXPECT_EQ(other->superview(), captive);
    captive->layoutIfNeeded();
    EXPECT_EQ(other->frame(), DwRect(10, 0, 300, 44));
}

TEST(LDInviteHeaderView, PutsTheApplicationsIconOutPastTheRightEdge) {
    {
        // The icon has to be in the bundle before the header is made, and the inner block takes it
        // out again before the check without an icon.
        MainBundleValue icon(SysBundleIconKey, SysValue(solidImage(57, 57, DwColor::rgba(1, 0, 0))));
        auto header = make<LDInviteHeaderView>(DwRect{0, 0, 320, 150});
        ASSERT_TRUE(header->iconView());
        EXPECT_EQ(header->iconView()->superview(), header);
        header->layoutIfNeeded();
        // 215 + 125 = 340, so the icon reaches 20 points past the header's right edge at 320. In
        // height it ends at 12 + 127 = 139, within the 150.
        EXPECT_EQ(header->iconView()->frame(), DwRect(215, 12, 125, 127));
    }
    EXPECT_FALSE(make<LDInviteHeaderView>(DwRect{0, 0, 320, 150})->iconView()) << "an application without an icon";
}

// The title is the game's name, else the bundle's name, else the localized text for an untitled
// application, in capitals each time. The test takes the sources away one after another.
TEST(LDInviteHeaderView, TitlesItselfWithTheGamesApplicationsOrNoName) {
    {
        CurrentGameName name("Tiles");
        EXPECT_EQ(make<LDInviteHeaderView>()->title(), "TILES");
    }
    // This stays in force to the end of the test, so both checks that follow run without a game
    // name.
    CurrentGameName none(std::nullopt);
    {
        MainBundleValue bundleName(SysBundleNameKey, "Tiles of the bundle");
        EXPECT_EQ(make<LDInviteHeaderView>()->title(), "TILES OF THE BUNDLE");
    }
    // The earlier bundle name has gone with its block, so this object saves the value from before
    // the test. An empty value counts as no name.
    MainBundleValue noBundleName(SysBundleNameKey, SysValue());
    std::string untitled = LDLocalizedString("UNTITLED_APP");
    EXPECT_NE(untitled, "UNTITLED_APP") << "the strings table has the text";
    EXPECT_EQ(make<LDInviteHeaderView>()->title(), _ldLocaleSensitiveUppercaseString(untitled));
}

// Every header holds the display face while it lives. The first hold registers the face and the
// last one to go unregisters it, so the count goes 3, 2, 1, 0 here and the face disappears only at
// 0.
TEST(LDDisplayFontHold, BothHeadersShareTheDisplayFace) {
    if (!LDDisplayFontHold::fontURL())
        GTEST_SKIP() << "the library's bundle holds no display face";
    // The count is shared by the whole process. A header left over from elsewhere would upset
    // every number below, so the test stops here if there is one.
    ASSERT_EQ(LDDisplayFontHold::count(), 0u);
    ASSERT_FALSE(displayFaceRegistered());
    auto invite = make<LDInviteHeaderView>();
    EXPECT_TRUE(displayFaceRegistered());
    auto detail = make<LDGameDetailHeaderView>();
    auto second = make<LDGameDetailHeaderView>();
    EXPECT_EQ(LDDisplayFontHold::count(), 3u);
    EXPECT_EQ(detail->titleView()->font()->fontName(), "Vellant-Regular");
    invite.reset();
    EXPECT_TRUE(displayFaceRegistered()) << "a detail header is still shown";
    detail.reset();
    EXPECT_TRUE(displayFaceRegistered());
    second.reset();
    EXPECT_FALSE(displayFaceRegistered());
    auto again = make<LDInviteHeaderView>();
    EXPECT_TRUE(displayFaceRegistered()) << "a later header registers it again";
    again.reset();
    EXPECT_EQ(LDDisplayFontHold::count(), 0u);
}

TEST(LDRotatedIconView, DrawsNothingWithoutAPictureAndMirrorsItsFrame) {
    auto view = make<LDRotatedIconView>();
    view->setFrame({0, 0, 125, 127});
    EXPECT_FALSE(view->isOpaque());
    // Drawing without an image must work and leave the bitmap empty.
    EXPECT_EQ(inkOf(drawnView(view)).any, 0);
    view->setImage(solidImage(57, 57, DwColor::rgba(1, 0, 0)));
    Ink plain = inkOf(drawnView(view));
    // Enough red has to be there first, or the comparisons with the mirrored picture could pass on
    // two empty ones.
    ASSERT_GT(plain.red, 100);
    view->setMirrored(true);
    Ink mirrored = inkOf(drawnView(view));
    EXPECT_NEAR(mirrored.red, plain.red, plain.red / 20);
    // The view is 125 wide, so mirroring sends column x to 124 - x and swaps the two edges: a
    // rightmost column of 120 would become a leftmost one of 4. Two pixels are allowed for soft
    // edges.
    EXPECT_NEAR(mirrored.minX, 124 - plain.maxX, 2) << "the tilt turns the other way";
    EXPECT_NEAR(mirrored.maxX, 124 - plain.minX, 2);
}

TEST(LDMaskView, TurnsAStretchableMaskIntoWhiteLayerContents) {
    // 20 × 20 points at scale 2: set in the left half, clear in the right.
    auto context = DwContext::createBitmap({20, 20}, 2);
    context->setFillColor(DwColor::white());
    context->fillRect({0, 0, 10, 20});
    // Caps of 9 points at both ends leave 20 - 2 × 9 = 2 points in the middle that may stretch.
    auto mask = SysImage::imageWithDwImage(context->makeImage())->stretchableImageWithLeftCapWidthTopCapHeight(9, 9);
    auto view = make<LDMaskView>(DwRect{0, 0, 100, 30});
    view->setMaskImage(mask);
    view->layoutIfNeeded();
    // The contents are made during layout, so this has to come after layoutIfNeeded.
    auto contents = view->maskFinalImage();
    ASSERT_TRUE(contents);
    EXPECT_EQ(view->layer().contents(), contents);
    // 20 points at scale 2 are 40 pixels. The contents keep the mask's own size and not the view's
    // 100 × 30, as the layer does the stretching.
    EXPECT_EQ(contents->dwImage()->pixelWidth(), 40);
    EXPECT_EQ(contents->dwImage()->pixelHeight(), 40);
    // The centre is given in fractions of the image: 9 / 20 = 0.45 for the origin and 2 / 20 = 0.1
    // for the size.
    DwRect centre = view->layer().contentsCenter();
    EXPECT_DOUBLE_EQ(centre.origin.x, 0.45);
    EXPECT_DOUBLE_EQ(centre.origin.y, 0.45);
    EXPECT_NEAR(centre.size.width, 0.1, 1e-12);
    EXPECT_NEAR(centre.size.height, 0.1, 1e-12);
    // Of the 40 columns, 5 lies in the filled half and 35 in the clear one.
    DwColor set = contents->dwImage()->pixelAt(5, 20), clear = contents->dwImage()->pixelAt(35, 20);
    EXPECT_GT(set.alpha, 0.95);
    EXPECT_GT(set.red, 0.95);
    EXPECT_LT(clear.alpha, 0.05);

    // Made once: a new mask waits until the contents are cleared.
    view->setMaskImage(solidImage(10, 10, DwColor::white()));
    view->setNeedsLayout();
    view->layoutIfNeeded();
    // Even a forced layout keeps the old contents while there are any. Replacing the mask
    // therefore takes a second step, clearing maskFinalImage, before the next layout.
    EXPECT_EQ(view->maskFinalImage(), contents);
    view->setMaskFinalImage(nullptr);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_NE(view->maskFinalImage(), contents);
    EXPECT_EQ(view->maskFinalImage()->dwImage()->pixelWidth(), 10);
}
