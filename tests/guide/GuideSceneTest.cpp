// The guide's code run as a game runs it: the loop over SDL's software renderer, the nearby picker, and sign-in,
// scores, achievements, a board, a turn-based match, a real-time search and work off the main thread against a real
// service and the device's real daemon. The device runs in a process of its own (this program again, with one
// disabled test).

#include "GuideCode.h"

#include "players/support/LDServiceScene.h"

#include "ludora/host/base/SysLocale.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/peer/LDBluetoothSupport.h"
#include "ludora/peer/LDSConnectivitySettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace guide {

Told& told() {
    static Told* state = new Told;
    return *state;
}

void startPlaying() {
    told().signedIn = true;
}
void playOffline() {
    told().signInFailed = true;
}
void showError(const Ref<SysError>& error) {
    told().errors.push_back(error);
}
void scoreSaved() {
    ++told().scoresReported;
}
void achievementSaved() {
    ++told().achievementsReported;
}
void showBoardLine(int rank, const std::string& player, const std::string& score) {
    told().boardLines.push_back(std::to_string(rank) + " " + score);
}
void boardShown() {
    told().boardShown = true;
}
void turnSent(const Ref<LDTurnBasedMatch>&) {
    ++told().turnsSent;
}
void showMatch(const Ref<LDTurnBasedMatch>&) {}
void applyMove(const SysData&, const std::string&) {}
void startMatch(const Ref<LDMatch>&) {}
void playNearby(const Ref<LDSession>&, const std::string&) {}
void endNearbyGame() {
    ++told().nearbyEnded;
}
std::string renderBoardPicture(const std::vector<int>& moves) {
    return std::to_string(moves.size()) + " discs";
}
void showPicture(const std::string& picture) {
    told().pictureShown = picture == "1 discs";
    told().pictureShownOnMain = SysQueue::isMainThread();
}
void handleGameEvent(const SDL_Event&) {}
void drawGame(SDL_Renderer*) {
    ++told().framesDrawn;
}

} // namespace guide

namespace {

TEST(GuideScene, TheLoopRunsTheMainQueueDrawsAndEndsOnQuit) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ASSERT_TRUE(renderer) << SDL_GetError();
    bool ran = false;
    SysQueue::main()->async([&] { ran = true; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    guide::gameLoop(renderer, nullptr);
    EXPECT_TRUE(ran);
    EXPECT_GE(guide::told().framesDrawn, 1);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
}

// The picker goes up over the game's window and its Cancel comes back to the game. Nearby sessions look for each
// other on this machine alone.
TEST(GuideScene, TheNearbyPickerShowsAndItsCancelReachesTheGame) {
    SysLocale::setPreferredLanguages({"en"});
    LDSConnectivitySettings::setLoopbackOnly(true);
    LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusReady);
    SysUIDriver driver;
    auto nearby = guide::pickNearby();
    Ref<SysView> cancel;
    SCENE_UNTIL((driver.render(), cancel = driver.find("Cancel")));
    // The panel takes touches once it has come in; until then a tap is ignored.
    SCENE_UNTIL(guide::told().nearbyEnded == 1 || (driver.tap(cancel) && false));
    EXPECT_EQ(guide::told().nearbyEnded, 1);
    SysLocale::setPreferredLanguages({});
}

// A first run of the game on the device signs in with the password, as the player would in the library's alert;
// the device's daemon keeps the account (never the password).
TEST(GuideScene, DISABLED_FirstSignIn) {
    ::setenv("LUDORA_HOME", variable("LUDORA_TEST_DEVICE"), 1);
    guide::describeInCode();
    auto outcome = sceneAuthenticate("ann@example.org");
    EXPECT_FALSE(outcome) << outcome->description();
}

// The game started again: its daemon holds the account, so the guide's silent sign-in finds it.
TEST(GuideScene, DISABLED_Device) {
    ::setenv("LUDORA_HOME", variable("LUDORA_TEST_DEVICE"), 1);
    auto& told = guide::told();
    guide::describeInCode();
    guide::signIn();
    SCENE_UNTIL(told.signedIn || told.signInFailed);
    ASSERT_TRUE(told.signedIn);

    guide::reportProgress();
    SCENE_UNTIL(told.scoresReported + told.achievementsReported + told.errors.size() >= 2);
    EXPECT_EQ(told.scoresReported, 1);
    EXPECT_EQ(told.achievementsReported, 1);
    guide::readBoard();
    SCENE_UNTIL(told.boardShown || !told.errors.empty());
    EXPECT_EQ(told.boardLines, std::vector<std::string>{"1 1,250"});
    SysUIDriver driver;
    auto menu = make<SysViewController>();
    driver.window()->setRootViewController(menu);
    guide::showLeaderboardScreen(menu);
    EXPECT_TRUE(std::dynamic_pointer_cast<LDLeaderboardViewController>(menu->presentedViewController()));

    auto events = guide::listenForTurns();
    guide::findTurnBasedMatch();
    SCENE_UNTIL(told.turnsSent == 1 || !told.errors.empty());

    // A real-time search waits for a second player; cancelled, it answers error 2.
    auto play = guide::makeMatchPlay();
    guide::findRealTimeMatch(play);
    LDMatchmaker::sharedMatchmaker()->cancel();
    SCENE_UNTIL(!told.errors.empty());
    ASSERT_EQ(told.errors.size(), 1u) << told.errors[0]->description();
    EXPECT_EQ(told.errors[0]->code(), 2);

    guide::renderElsewhere({3});
    SCENE_UNTIL(told.pictureShown);
    EXPECT_TRUE(told.pictureShownOnMain);
    // The scene reads that this test really ran to its end.
    std::ofstream(std::string(variable("LUDORA_TEST_DEVICE")) + "/guide-ran");
}

TEST(GuideScene, TheGuidesCodeRunsAgainstTheServiceAndTheDaemon) {
    SceneFolder scene;
    ASSERT_EQ(scene.loadGame(R"({
        "bundle-id": "org.example.tiles", "name": "Tiles", "multiplayer": true, "default-leaderboard": "classic",
        "leaderboards": [{"id": "classic", "title": "Classic", "order": "high-to-low", "format": "integer"}],
        "achievements": [{"id": "first-win", "title": "First Win", "points": 10}]
    })"),
              0);
    ASSERT_EQ(scene.addAccount("ann@example.org", "Ann"), 0);
    scene.startService();
    auto environment = scene.environment("device", "ann@example.org", {});
    runDeviceTest("GuideScene.DISABLED_FirstSignIn", environment);
    runDeviceTest("GuideScene.DISABLED_Device", environment);
    EXPECT_TRUE(std::filesystem::exists(scene.home("device") + "/guide-ran"));
}

} // namespace
