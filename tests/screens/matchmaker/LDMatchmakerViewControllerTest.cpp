// The public real-time matchmaker: the modal check of newer games, what it hands to its body screen,
// and the frame it keeps on the handset and the tablet.

#include "screens/matchmaker/LDMatchmakerFixture.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDExceptions.h"

#include <filesystem>

using namespace ludora;
using namespace ludora::test;

namespace {

// Adds the public screen around the body that the base fixture tests, and a file that sets the
// version the game counts as built against. Tests that write no such file run with the default.
class LDMatchmakerViewControllerTest : public LDMatchmakerScreensTest {
protected:
    void TearDown() override {
        // The screen goes before the base fixture takes its own parts down. The version file goes
        // too: left behind, it would decide the modal check for later tests.
        publicScreen = nullptr;
        std::error_code ignored;
        std::filesystem::remove(SysDeviceFolder() / "device.json", ignored);
        LDMatchmakerScreensTest::TearDown();
    }
    // A failed write is reported but leaves only this function, and the test goes on.
    static void builtAgainst(int version) {
        ASSERT_TRUE(SysJSON::writeFile(SysDeviceFolder() / "device.json",
                                       SysValue(SysDictionary{{"builtAgainstVersion", SysValue(version)}})));
    }
    /// Presents the public screen from a plain root of `on`'s window.
    void present(SysUIDriver& on) {
        auto root = make<SysViewController>();
        on.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(publicScreen, false, nullptr);
        on.advance(1);
    }
    Ref<LDMatchmakerViewController> publicScreen;
};

TEST_F(LDMatchmakerViewControllerTest, NewerGamesMustPresentItModally) {
    publicScreen = make<LDMatchmakerViewController>(request(2, 2));
    try {
        // Called directly on a screen that nobody has presented, which is what the check looks
        // for. With no version file the check applies.
        publicScreen->viewWillAppear(false);
        ADD_FAILURE() << "no exception";
    } catch (const SysException& exception) {
        EXPECT_EQ(exception.name(), LDInvalidPresentationException);
        EXPECT_EQ(exception.reason(), "LDMatchmakerViewController must be presented modally.");
    }
    builtAgainst(8);
    // The same screen that threw a moment ago now passes, so the version is looked up when the
    // view appears and not kept from the screen's creation.
    EXPECT_NO_THROW(publicScreen->viewWillAppear(false));
    builtAgainst(9);
    publicScreen = make<LDMatchmakerViewController>(request(2, 2));
    // Taken before the screen is presented, because presenting it is what could change the height.
    const DwRect before = publicScreen->view()->frame();
    EXPECT_NO_THROW(present(driver));
    EXPECT_TRUE(publicScreen->privateViewController()->isViewLoaded());
    EXPECT_EQ(publicScreen->view()->frame().size.height, before.size.height) << "no form sheet on the handset";
}

TEST_F(LDMatchmakerViewControllerTest, ItHandsTheGamesCallsToItsBodyAndNamesItselfToTheGame) {
    auto invite = make<LDInvite>();
    invite->setInvitingPlayer(somebody("ann"));
    invite->setInviter(std::string("G:ann"));
    publicScreen = make<LDMatchmakerViewController>(invite);
    // The invitation is not hosted and overrules the setter. A screen made from an invitation has
    // no match request either.
    publicScreen->setHosted(true);
    EXPECT_FALSE(publicScreen->isHosted()) << "the invitation decides";
    EXPECT_FALSE(publicScreen->matchRequest());

    // Hosted is set on the invitation itself, before the new screen is made from it, as the setter
    // of the screen has no say here.
    invite->setHosted(true);
    publicScreen = make<LDMatchmakerViewController>(invite);
    publicScreen->setMatchmakerDelegate(game);
    EXPECT_EQ(publicScreen->matchmakerDelegate(), game);
    ASSERT_EQ(publicScreen->topViewController(), publicScreen->privateViewController());
    present(driver);
    settle();
    Ref<LDMatchmakerViewControllerPrivate> body = publicScreen->privateViewController();
    // G:cat has no row yet. Beside ann and the local player she gets the third one, and it has to
    // start at 8 instead of losing the report because her row did not exist.
    publicScreen->setHostedPlayerReady("G:cat");
    settle();
    ASSERT_EQ(body->invitedFriends().size(), 3u);
    EXPECT_EQ(body->invitedFriends().back()->playerID(), "G:cat");
    EXPECT_EQ(body->invitedFriends().back()->inviteStatus(), 8) << "reported ready as it joined";

    // The cancel happens in the body, but the game must be given the public screen, the one it
    // created and has to dismiss.
    body->cancel();
    ASSERT_EQ(game->screens.size(), 1u);
    EXPECT_EQ(game->screens[0], publicScreen);

    // Without an invitation the setter does count, and the request is the one object that both
    // screens share.
    auto inviting = make<LDMatchmakerViewController>(request(2, 4));
    inviting->setDefaultInvitationMessage(std::string("Come!"));
    inviting->setHosted(true);
    EXPECT_EQ(inviting->defaultInvitationMessage(), "Come!");
    EXPECT_TRUE(inviting->isHosted());
    EXPECT_EQ(inviting->matchRequest(), inviting->privateViewController()->matchRequest());
}

TEST_F(LDMatchmakerViewControllerTest, OnTheTabletItIsAFormSheetShortenedByItsFrame) {
    // A driver of its own, as the form sheet belongs to the tablet and the fixture's driver shows
    // a handset.
    SysUIDriver tablet(SysUIDevice::tablet);
    publicScreen = make<LDMatchmakerViewController>(request(2, 4));
    EXPECT_EQ(publicScreen->modalPresentationStyle(), SysModalPresentationStyle::formSheet);
    EXPECT_EQ(publicScreen->formSheetSize(), LDUITheme::sharedTheme()->formSheetSize());
    EXPECT_TRUE(publicScreen->modalPresentationDisallowsMixedOrientations());
    present(tablet);
    const DwEdgeInsets insets = publicScreen->privateViewController()->formSheetInsets();
    EXPECT_GT(insets.bottom, 0);
    // The body's bottom inset is taken off the theme's height: with a height of 600 and an inset
    // of 20, the view would be 580 high.
    EXPECT_EQ(publicScreen->view()->frame().size.height,
              LDUITheme::sharedTheme()->formSheetSize().height - insets.bottom);
}

} // namespace
