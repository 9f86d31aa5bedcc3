// The achievement screens against the real daemon and service: a game's own screen after two reports,
// on a handset and as a tablet's form sheet, and the comparison with a friend that the service's own
// application shows.

#include "players/support/LDServiceScene.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/achievements/LDAchievementCellContent.h"
#include "ludora/screens/achievements/LDAchievementCompareCellContent.h"
#include "ludora/screens/achievements/LDAchievementCompareViewControllerPrivate.h"
#include "ludora/screens/achievements/LDAchievementCompareViewSectionDataSource.h"
#include "ludora/screens/achievements/LDAchievementSectionDataSource.h"
#include "ludora/screens/achievements/LDAchievementViewController.h"
#include "ludora/screens/achievements/LDAchievementViewControllerPrivate.h"
#include "ludora/tables/LDTableView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace ludora;
using namespace ludora::test;

namespace {

// Has to equal the bundle identifier in the game file that SetUp writes, since the device tests
// sign in and report under it.
const char* const gameBundle = "org.example.fourinarow";

/// Signs in as the scene's account, as the game the scene names.
Ref<SysError> signIn(const char* bundle) {
    // The process takes on the game's identity before it signs in. The account name comes from the
    // environment that the scene gave this device, so the same test body can serve any account.
    sceneBecomeGame(bundle);
    return sceneAuthenticate(variable("LUDORA_TEST_ACCOUNT"), scenePassword, std::chrono::seconds(30));
}

// Reports progress for one achievement and waits for the outcome, null on success. The handler
// stores the error before it sets the flag that ends the wait.
Ref<SysError> report(const char* identifier, double percent) {
    auto achievement = make<LDAchievement>(std::optional<std::string>(identifier));
    achievement->setPercentComplete(percent);
    Ref<SysError> outcome;
    bool done = false;
    achievement->reportAchievementWithCompletionHandler([&](const Ref<SysError>& error) {
        outcome = error;
        done = true;
    });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return outcome;
}

/// The contents views of class `T` on show under `view`, top to bottom.
template <class T> void collect(const Ref<SysView>& view, std::vector<Ref<T>>& found) {
    // A hidden view ends the search for its whole subtree, so a row inside a hidden container is
    // not counted as shown.
    if (view->isHidden())
        return;
    // The walk goes on below a match, and matches are appended to what the list already holds; a
    // caller that searches repeatedly has to clear it first.
    if (auto match = std::dynamic_pointer_cast<T>(view))
        found.push_back(match);
    for (const Ref<SysView>& child : view->subviews())
        collect(child, found);
}

// A line without text reads as an empty string, so a missing percentage can be compared with "".
std::string text(const Ref<LDMultilineCellContentView>& view, std::size_t line) {
    return view->lineAtIndex(line)->text().value_or("");
}

std::string pictures(const std::string& name) {
    return std::string(LUDORA_BUILD_BINARY_DIR) + "/" + name + ".png";
}

/// A game's screen that turns every way.
class GameRoot : public SysViewController {
public:
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
};

/// Presents a new achievement screen from the game's root and waits for its rows.
Ref<LDAchievementViewController> presentAchievements(SysUIDriver& driver) {
    // The root allows every orientation because the tests rotate the window while the achievement
    // screen is presented over it.
    auto root = make<GameRoot>();
    driver.window()->setRootViewController(root);
    auto screen = make<LDAchievementViewController>();
    root->presentViewControllerAnimatedCompletion(screen, false);
    driver.advance(1);
    Ref<LDAchievementSectionDataSource> section = screen->privateController()->achievementViewSection();
    // The check for a section comes first so that the wait never calls through a null one. EXPECT
    // is used because this function returns a value, and ASSERT works only in functions that
    // return void.
    EXPECT_TRUE(section && sceneRunUntil([&] { return section->sectionItemCountInTableView(nullptr) > 0; }));
    driver.advance(1); // the pies and the token render, and the rows take them
    // Rows can be counted before their pictures have been rendered, so the cache is awaited
    // separately. The advance after it gives the visible rows time to show them.
    sceneRunUntil([&] { return LDAchievementSectionDataSource::progressImageCache()->count() > 0; });
    driver.advance(1);
    return screen;
}

// Covers three states at once: "first-game" is complete, "three-wins" stands at 40 percent and
// "first-win" is untouched. The fourth achievement is hidden and never reported.
TEST(LDAchievementScenesDevice, DISABLED_TheGameShowsItsAchievements) {
    ASSERT_FALSE(signIn(gameBundle));
    ASSERT_FALSE(report("first-game", 100));
    ASSERT_FALSE(report("three-wins", 40));
    {
        // Each device has a driver in its own block, so the handset's is destroyed before the
        // tablet's is made.
        SysUIDriver driver;
        Ref<LDAchievementViewController> screen = presentAchievements(driver);
        std::vector<Ref<LDAchievementCellContent>> rows;
        collect(driver.window(), rows);
        ASSERT_EQ(rows.size(), 3u) << "the untouched hidden one is absent";
        // Rows are looked up by title, which keeps the checks independent of the order in which
        // the table shows them.
        std::map<std::string, Ref<LDAchievementCellContent>> byTitle;
        for (const auto& row : rows)
            byTitle[text(row, LDAchievementCellContent::title)] = row;
        // Each count is 0 or 1, so a sum of 3 proves that all three titles are there. It has to be
        // an ASSERT: operator[] would put a null row in the map for a missing title, and the next
        // lines dereference what they find.
        ASSERT_EQ(byTitle.count("First Game") + byTitle.count("Three Wins") + byTitle.count("First Win"), 3u);
        Ref<SysImage> questionMark = LDUITheme::sharedTheme()->image(LDThemeImage::achievementsNotStartedIcon);
        const auto& token = byTitle["First Game"];
        EXPECT_EQ(text(token, LDAchievementCellContent::percent), "") << "the token, without a percentage";
        EXPECT_TRUE(token->image());
        EXPECT_NE(token->image(), questionMark);
        const auto& pie = byTitle["Three Wins"];
        EXPECT_EQ(text(pie, LDAchievementCellContent::percent), LDFormattedStringFromPercentInteger(40));
        // The cache is keyed by the percentage as formatted by "%f", so 40 is found under
        // "40.000000". A key made from the integer would miss it.
        EXPECT_EQ(pie->image(),
                  LDAchievementSectionDataSource::progressImageCache()->objectForKey<SysImage>(SysFormat("%f", 40.0f)))
            << "the rendered pie";
        EXPECT_EQ(byTitle["First Win"]->image(), questionMark);
        // The header counts 1 completed of 4, although three rows are shown: the hidden
        // achievement has no row but is part of the total.
        std::string header = SysFormat(LDLocalizedString("ACHIEVEMENT_N1_OF_M2_PLURAL"), "1", "4");
        EXPECT_TRUE(driver.find(header)) << header;
        EXPECT_TRUE(driver.savePNG(pictures("achievements-handset-portrait")));
        EXPECT_TRUE(driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0));
        driver.advance(1);
        EXPECT_TRUE(driver.savePNG(pictures("achievements-handset-landscape")));
        // Back to portrait, so that what follows does not start from a rotated window.
        driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
        driver.advance(1);

        // Without modal presentation the screen refuses to show.
        auto loose = make<LDAchievementViewController>();
        try {
            loose->viewWillAppear(false);
            // Reached only if viewWillAppear returned normally, in which case the test fails here.
            ADD_FAILURE() << "no exception";
        } catch (const SysException& exception) {
            EXPECT_EQ(exception.name(), LDInvalidPresentationException);
        }
    }
    {
        SysUIDriver driver(SysUIDevice::tablet);
        Ref<LDAchievementViewController> screen = presentAchievements(driver);
        // The sheet is the view that the presentation put around the screen, so its size is read
        // from the superview.
        Ref<SysView> sheet = screen->view()->superview();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->frame().size, (DwSize{420, 518})) << "a framed form sheet";
        EXPECT_TRUE(driver.savePNG(pictures("achievements-tablet")));
        EXPECT_TRUE(driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0));
        driver.advance(1);
        // Checked after the turn to landscape: the table keeps the sheet's width of 420 and does
        // not grow with the window.
        EXPECT_EQ(screen->privateController()->ldTableView()->frame().size.width, 420) << "the table fills the sheet";
        EXPECT_TRUE(driver.savePNG(pictures("achievements-tablet-landscape")));
    }
    // The scene looks for this file after the run. A failed ASSERT leaves the test before it is
    // written.
    std::ofstream(std::string(variable("LUDORA_TEST_SHARED")) + "/shown") << "yes";
}

// Runs on Kim's device. It gives the friend one achievement that Ann will share and one that she
// will lack, and then sends the request that Ann's next run accepts.
TEST(LDAchievementScenesDevice, DISABLED_TheFriendEarnsAndAsksToBeFriends) {
    ASSERT_FALSE(signIn(gameBundle));
    ASSERT_FALSE(report("first-game", 100));
    ASSERT_FALSE(report("first-win", 100));
    bool done = false;
    // The request is addressed by alias, so "Ann" has to match the alias under which the scene
    // added that account.
    LDLocalPlayer::localPlayer()->sendFriendRequestToAliasesBlock("Fancy a game?", {"Ann"},
                                                                  [&](const SysValue&, const Ref<SysError>& error) {
                                                                      EXPECT_FALSE(error);
                                                                      done = true;
                                                                  });
    SCENE_UNTIL(done);
}

// Runs on Ann's device after the friend's run. It goes from the pending request to the sender's
// identifier, then to a player object, and accepts the request through that object.
TEST(LDAchievementScenesDevice, DISABLED_ThePlayerEarnsAndAccepts) {
    ASSERT_FALSE(signIn(gameBundle));
    ASSERT_FALSE(report("first-game", 100));
    std::vector<std::string> senders;
    bool done = false;
    LDLocalPlayer::localPlayer()->loadFriendRequests([&](const auto& requests, const Ref<SysError>& error) {
        EXPECT_FALSE(error);
        for (const auto& request : requests.value_or(std::vector<Ref<LDFriendRequest>>{}))
            if (request->playerID())
                senders.push_back(*request->playerID());
        done = true;
    });
    SCENE_UNTIL(done);
    ASSERT_EQ(senders.size(), 1u);
    std::vector<Ref<LDPlayer>> players;
    // The flag is reused and has to be lowered before each call; left at true, the next wait would
    // end at once with nothing loaded.
    done = false;
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(senders, [&](const auto& loaded, const Ref<SysError>&) {
        players = loaded.value_or(std::vector<Ref<LDPlayer>>{});
        done = true;
    });
    SCENE_UNTIL(done);
    ASSERT_EQ(players.size(), 1u);
    done = false;
    players[0]->acceptFriendRequestForHandleWithCompletionHandler(std::nullopt, [&](const Ref<SysError>& error) {
        EXPECT_FALSE(error);
        done = true;
    });
    SCENE_UNTIL(done);
    // Leaves the friend's identifier in the shared folder, with no newline, for the comparison
    // test to read.
    std::ofstream(std::string(variable("LUDORA_TEST_SHARED")) + "/friend") << senders[0];
}

TEST(LDAchievementScenesDevice, DISABLED_TheServiceApplicationComparesWithTheFriend) {
    // This run signs in as the service's own application and not as the game, so the game being
    // compared has to be described by hand below.
    ASSERT_FALSE(signIn(LDArenetBundleIdentifier));
    std::string friendID;
    std::ifstream(std::string(variable("LUDORA_TEST_SHARED")) + "/friend") >> friendID;
    std::vector<Ref<LDPlayer>> players;
    bool done = false;
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler({friendID}, [&](const auto& loaded, const Ref<SysError>&) {
        players = loaded.value_or(std::vector<Ref<LDPlayer>>{});
        done = true;
    });
    SCENE_UNTIL(done);
    ASSERT_EQ(players.size(), 1u);

    // These figures mirror the game file from SetUp: four achievements worth 10 + 20 + 15 + 30 =
    // 75 points. A change to that file has to be repeated here.
    auto gameRecord = LDGameInternal::internalRepresentation();
    gameRecord->bundleIdentifier = gameBundle;
    gameRecord->name = "Four in a Row";
    gameRecord->supportsAchievements = true;
    gameRecord->numberOfAchievements = 4;
    gameRecord->maxAchievementPoints = 75;
    auto game = make<LDGame>(gameRecord);
    // Both devices compare the same two players, with a new driver and a new screen for each pass.
    for (SysUIDevice device : {SysUIDevice::handset, SysUIDevice::tablet}) {
        SysUIDriver driver(device);
        auto screen = make<LDAchievementCompareViewControllerPrivate>(
            LDGameRecord::gameRecordForPlayerGame(LDLocalPlayer::localPlayer(), game),
            LDGameRecord::gameRecordForPlayerGame(players[0], game));
        auto navigation = make<SysNavigationController>(screen);
        driver.window()->setRootViewController(navigation);
        driver.advance(1);
        Ref<LDAchievementCompareViewSectionDataSource> section = screen->achievementCompareViewSection();
        ASSERT_TRUE(section);
        // All four items are awaited, the hidden one among them, since the comparison lists hidden
        // achievements as well.
        SCENE_UNTIL(section->sectionItemCountInTableView(nullptr) == 4);
        std::vector<Ref<LDAchievementCompareCellContent>> rows;
        // The table reloads once both the records and the rows have come.
        SCENE_UNTIL([&] {
            // The lambda is called inside the macro's argument, so each poll advances the
            // interface and searches the window again. The list is cleared first because collect()
            // appends.
            driver.advance(0.1);
            rows.clear();
            collect(driver.window(), rows);
            return rows.size() >= 3;
        }());
        std::map<std::string, Ref<LDAchievementCompareCellContent>> byTitle;
        for (const auto& row : rows)
            byTitle[text(row, LDAchievementCellContent::title)] = row;
        // operator[] gives a null row for a title that is absent, so this one line both looks up
        // the rows and guards the dereferences below.
        ASSERT_TRUE(byTitle["First Game"] && byTitle["First Win"] && byTitle["Three Wins"]);
        // Both players reported "first-game" at 100, only the friend reported "first-win", and
        // nobody reported "three-wins". That gives one row for each outcome: two checks, the
        // friend's check alone, and none.
        EXPECT_TRUE(byTitle["First Game"]->imageCheck0() && byTitle["First Game"]->imageCheck1()) << "both played";
        EXPECT_TRUE(!byTitle["First Win"]->imageCheck0() && byTitle["First Win"]->imageCheck1())
            << "only the friend won";
        EXPECT_TRUE(!byTitle["Three Wins"]->imageCheck0() && !byTitle["Three Wins"]->imageCheck1());
        // The name depends on the device, so the second pass does not overwrite the first one's
        // picture.
        std::string name =
            device == SysUIDevice::tablet ? "achievements-compare-tablet" : "achievements-compare-handset";
        EXPECT_TRUE(driver.savePNG(pictures(name)));
    }
    std::ofstream(std::string(variable("LUDORA_TEST_SHARED")) + "/compared") << "yes";
}

// Prepares a service folder that knows two applications, the game and the service's own, and gives
// the tests short helpers for accounts and devices. An ASSERT that fails in SetUp keeps the test
// body from running.
class LDAchievementScenes : public ::testing::Test, protected SceneFolder {
protected:
    void SetUp() override {
        // The titles are the ones the device tests look rows up by, and the identifiers are the
        // ones they report. "secret-column" is the hidden achievement and no test reports it.
        std::string game = folder.write("ludora-game.json", R"({
            "bundle-id": "org.example.fourinarow", "name": "Four in a Row",
            "achievements": [
                {"id": "first-game", "title": "First Game", "points": 10, "hidden": false,
                 "achieved": "You played a game.", "unachieved": "Play a game."},
                {"id": "three-wins", "title": "Three Wins", "points": 20, "hidden": false,
                 "achieved": "You won three games.", "unachieved": "Win three games."},
                {"id": "first-win", "title": "First Win", "points": 15, "hidden": false,
                 "achieved": "You won a game.", "unachieved": "Win a game."},
                {"id": "secret-column", "title": "Secret Column", "points": 30, "hidden": true,
                 "achieved": "You found it.", "unachieved": "Somewhere there is a column."}]
        })");
        ASSERT_EQ(loadGameFile(game), 0);
        // The raw string is closed around the bundle constant and then reopened, so the file
        // carries the same identifier that the comparison run signs in with.
        std::string application =
            folder.write("service-application.json",
                         std::string(R"({"bundle-id": ")") + LDArenetBundleIdentifier + R"(", "name": "Arenet"})");
        ASSERT_EQ(loadGameFile(application), 0);
    }
    void addAccount(const std::string& name, const std::string& alias) {
        // The qualified name is needed: this helper hides the base class's function, and an
        // unqualified call would find the helper itself.
        ASSERT_EQ(SceneFolder::addAccount(name, alias), 0);
    }
    std::vector<std::string> device(const std::string& name, const std::string& account) {
        return environment(name, account, {});
    }
};

// The accounts are in place before the service starts, and the daemon is stopped before the marker
// is checked.
TEST_F(LDAchievementScenes, AGameReportsAndPresentsItsAchievements) {
    addAccount("ann@example.org", "Ann");
    startService();
    auto ann = device("ann", "ann@example.org");
    runDeviceTest("LDAchievementScenesDevice.DISABLED_TheGameShowsItsAchievements", ann);
    stopDaemon(ann);
    EXPECT_TRUE(left("shown"));
}

// The order of the runs is the story. Kim must ask before Ann can accept, and Ann's run leaves the
// friend's identifier that the comparison reads. Ann's two runs share one environment, so they are
// the same device and account.
TEST_F(LDAchievementScenes, TheServiceApplicationComparesAFriendsAchievements) {
    addAccount("ann@example.org", "Ann");
    addAccount("kim@example.org", "Kim");
    startService();
    auto kim = device("kim", "kim@example.org");
    auto ann = device("ann", "ann@example.org");
    runDeviceTest("LDAchievementScenesDevice.DISABLED_TheFriendEarnsAndAsksToBeFriends", kim);
    runDeviceTest("LDAchievementScenesDevice.DISABLED_ThePlayerEarnsAndAccepts", ann);
    // Ann's daemon is stopped between her runs, so the service's application does not meet the one
    // that served the game.
    stopDaemon(ann);
    runDeviceTest("LDAchievementScenesDevice.DISABLED_TheServiceApplicationComparesWithTheFriend", ann);
    stopDaemon(ann);
    stopDaemon(kim);
    EXPECT_TRUE(left("compared"));
}

} // namespace
