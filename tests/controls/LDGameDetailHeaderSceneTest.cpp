// The game detail header through the library, the device's daemon and the service, all real: the
// header shows the running game's tilted icon and its long name on two lines in the display face;
// the player drags to four stars, and a new header shows four; a rating the service refuses goes back.

#include "players/support/LDServiceScene.h"

#include "look/LookTestSupport.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

const char* const account = "noa@example.org";
const char* const longName = "The Very Long Adventures of the Tiles";

template <typename Done> bool runMainQueueUntil(Done done) {
    return SysMainQueue::runUntil(done, std::chrono::seconds(30));
}

void signIn() {
    sceneBecomeGame();
    auto outcome = sceneAuthenticate(account, scenePassword, std::chrono::seconds(30));
    ASSERT_FALSE(outcome) << outcome->description();
    // The service's own record of the running game: its name and its icons.
    bool done = false;
    LDGame::updateGamesWithCompletionHandler({LDGame::currentGame()}, [&](const Ref<SysError>&) { done = true; });
    ASSERT_TRUE(runMainQueueUntil([&] { return done; }));
    ASSERT_EQ(LDGame::currentGame()->name(), std::optional<std::string>(longName));
}

/// A header in the window showing `game`, once the player's record of it has come.
Ref<LDGameDetailHeaderView> headerFor(SysUIDriver& driver, const Ref<LDGame>& game) {
    auto header = make<LDGameDetailHeaderView>();
    header->setFrame({0, 20, 320, LDGameDetailHeaderView::defaultRowHeight()});
    driver.window()->addSubview(header);
    header->setGame(game);
    EXPECT_TRUE(runMainQueueUntil([&] { return header->gameRecord() != nullptr; }));
    driver.render();
    return header;
}

/// Drags across the stars from their left end to the middle of star `stars`, and lifts the finger.
void dragTo(SysUIDriver& driver, const Ref<LDGameDetailHeaderView>& header, int stars) {
    auto control = header->ratingControl();
    DwRect rect = control->rectForRatingStarsWithBounds(control->bounds());
    DwRect onScreen = control->convertRectToView(rect, nullptr);
    driver.drag({onScreen.minX() + 2, onScreen.midY()},
                {onScreen.minX() + rect.size.width * (stars - 0.5) / 5, onScreen.midY()});
}

/// The same stroke sent straight to the window, with nothing run after the lift-off: the rating leaves at the
/// lift, and its answer, which may come back at once, waits until the test runs the main queue.
void dragToBeforeTheAnswer(SysUIDriver& driver, const Ref<LDGameDetailHeaderView>& header, int stars) {
    auto control = header->ratingControl();
    DwRect rect = control->rectForRatingStarsWithBounds(control->bounds());
    DwRect onScreen = control->convertRectToView(rect, nullptr);
    DwPoint from{onScreen.minX() + 2, onScreen.midY()};
    DwPoint to{onScreen.minX() + rect.size.width * (stars - 0.5) / 5, onScreen.midY()};
    driver.runMainQueue();
    driver.render();
    driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, from));
    driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchMove, to));
    driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchUp, to));
}

bool settled() {
    return LDDataRequest::requestQueue()->operationCount() == 0;
}

TEST(LDGameDetailHeaderScene, DISABLED_RateTheRunningGame) {
    signIn();
    SysUIDriver driver;
    auto header = headerFor(driver, LDGame::currentGame());
    ASSERT_TRUE(runMainQueueUntil([&] { return header->iconView()->image() != nullptr; }));
    driver.render();

    // The long name, shrunk onto two lines in the display face.
    auto title = header->titleView();
    EXPECT_EQ(title->text(), std::optional<std::string>("THE VERY LONG ADVENTURES OF THE TILES"));
    EXPECT_EQ(title->font()->fontName(), "Vellant-Regular");
    EXPECT_EQ(title->actualLineCount(), 2u);
    float fitted = 0;
    title->sizeThatFitsCalculatedFontSize({188, 133}, &fitted);
    EXPECT_LT(fitted, 48);
    EXPECT_GE(fitted, 24);
    // The tilted icon: its corners are clear where the frame turns away from them.
    auto icon = header->iconView()->image()->dwImage();
    EXPECT_LT(icon->pixelAt(1, 1).alpha, 0.1);
    EXPECT_GT(icon->pixelAt(icon->pixelWidth() / 2, icon->pixelHeight() / 2).alpha, 0.9);
    driver.savePNG(LUDORA_BUILD_BINARY_DIR "/game-detail-header-scene.png");

    dragTo(driver, header, 4);
    EXPECT_EQ(header->ratingControl()->value(), 4);
    ASSERT_TRUE(runMainQueueUntil(settled));
    EXPECT_EQ(header->gameRecord()->rating(), 4);
    EXPECT_TRUE(driver.shownAlerts().empty());

    auto again = headerFor(driver, LDGame::currentGame());
    EXPECT_EQ(again->ratingControl()->value(), 4) << "the service kept the rating";
    EXPECT_NE(again->gameRecord(), header->gameRecord());
}

TEST(LDGameDetailHeaderScene, DISABLED_ARefusedRatingGoesBack) {
    signIn();
    SysUIDriver driver;
    auto unknownRecord = LDGameInternal::internalRepresentation();
    unknownRecord->bundleIdentifier = "org.example.unknown-to-the-service";
    unknownRecord->name = "Unknown";
    auto header = headerFor(driver, make<LDGame>(unknownRecord));
    EXPECT_EQ(header->ratingControl()->value(), 0);
    dragToBeforeTheAnswer(driver, header, 2);
    EXPECT_EQ(header->ratingControl()->value(), 2) << "shown at once";
    ASSERT_TRUE(runMainQueueUntil([&] { return !driver.shownAlerts().empty(); }));
    auto alert = std::dynamic_pointer_cast<SysAlertView>(driver.shownAlerts().back());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), LDLocalizedString("GAME_RATING_NOT_SENT"));
    EXPECT_EQ(alert->message(), LDLocalizedString("UNABLE_TO_SUBMIT_GAME_RATING"));
    EXPECT_EQ(header->ratingControl()->value(), 0) << "and back";
    EXPECT_EQ(header->gameRecord()->rating(), 0);
    driver.advance(0.5);
    driver.savePNG(LUDORA_BUILD_BINARY_DIR "/game-detail-header-refused.png");
    EXPECT_TRUE(driver.pressAlertButton(LDLocalizedString("OK_BUTTON")));
}

TEST(LDGameDetailHeaderScene, ThePlayerRatesTheGameOnTheService) {
    SceneFolder scene;
    scene.folder.write("tiles.png", pngOfPixels(114, 114, DwColor::rgba(0.9, 0.6, 0.1)));
    ASSERT_EQ(scene.loadGame(std::string(R"({"bundle-id": "org.example.tiles", "name": ")") + longName +
                             R"(", "icon": "tiles.png"})"),
              0);
    ASSERT_EQ(scene.addAccount(account, "Noa"), 0);
    scene.startService();
    auto environment = scene.environment("device", account, {});
    runDeviceTest("LDGameDetailHeaderScene.DISABLED_RateTheRunningGame", environment);
    if (!HasFailure())
        runDeviceTest("LDGameDetailHeaderScene.DISABLED_ARefusedRatingGoesBack", environment);
}

} // namespace
