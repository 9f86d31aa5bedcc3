// The leaderboard screen through the library, the device's daemon and the service, all real: one
// service in a temporary folder with 130 ranked players (a few of whom also hold a month-old best), a
// seeding device that reports their scores and friend requests, and the local player's device, which
// presents the screen and taps through it, starts its game again, and at last sees the service go.

#include "players/support/LDServiceScene.h"

#include "ludora/controls/LDRibbonSegmentedControl.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysSegmentedControl.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDScore.h"
#include "ludora/screens/leaderboards/LDLeaderboardCategoryViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardCell.h"
#include "ludora/screens/leaderboards/LDLeaderboardCellContents.h"
#include "ludora/screens/leaderboards/LDLeaderboardControlSection.h"
#include "ludora/screens/leaderboards/LDLeaderboardDataSource.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerDelegate.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerPrivate.h"
#include "ludora/tables/LDTableView.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>

using namespace ludora;
using namespace ludora::test;

namespace {

// Ranks run from 1 to 130, well past the 25 rows the screen shows at first, so scene 2 has to load
// more.
constexpr int ranked = 130;
// Lies below the first 25 rows, so the local player gets a row set apart until the list has grown
// past 90.
constexpr int localRank = 90;
// With the local player these three make the four entries expected on the friends board, and none
// may equal localRank, whose account the seeder skips.
const std::set<int> friendRanks{10, 50, 120};
// Has to match the bundle-id in the game description that the last test loads.
const char* const bundleIdentifier = "org.example.ranks";
// The first few players also hold an older, better score: all time ranks them the other way round from today.
constexpr int veterans = 5;
// Gives 20001 for rank 1 up to 20005 for rank 5, all above the 10000 - rank that is reported
// later. The best score of all time thus belongs to rank 5, while today's belongs to rank 1.
std::int64_t veteranScore(int rank) {
    return 20000 + rank;
}

// The same rank yields the same account and alias in the test that creates them and in the device
// runs that sign in, so no list has to be passed between processes.
std::string accountAt(int rank) {
    return rank == localRank ? "me@example.org" : "p" + std::to_string(rank) + "@example.org";
}
std::string aliasAt(int rank) {
    return rank == localRank ? "Me" : "Player " + std::to_string(rank);
}

template <typename Done> bool runUntil(Done done, int seconds = 30) {
    return SysMainQueue::runUntil(done, std::chrono::seconds(seconds));
}

// Turns a call with a completion handler into a blocking one by running the main queue until the
// handler has fired. A null result means no error; running out of time is recorded as a failure of
// its own.
template <typename Work> Ref<SysError> await(Work work) {
    bool done = false;
    Ref<SysError> result;
    work([&](const Ref<SysError>& error) {
        result = error;
        done = true;
    });
    EXPECT_TRUE(runUntil([&] { return done; })) << "no answer within 30 s";
    return result;
}

void useSceneGame() {
    sceneBecomeGame(bundleIdentifier);
}

// The description is read only when the expectation fails, so a null error is not dereferenced on
// success. The result also demands that the local player counts as authenticated.
bool signIn(const std::string& account) {
    Ref<SysError> error = sceneAuthenticate(account, scenePassword, std::chrono::seconds(30));
    EXPECT_FALSE(error) << account << ": " << error->description();
    return !error && LDLocalPlayer::localPlayer()->isAuthenticated();
}

struct Finishes : LDLeaderboardViewControllerDelegate {
    int calls = 0;
    void leaderboardViewControllerDidFinish(const Ref<LDLeaderboardViewController>&) override { ++calls; }
};

/// The local player's device with the screen presented over a plain root.
struct Screen {
    // Declared first, so it is built before the controllers and destroyed after them.
    SysUIDriver driver;
    Ref<SysViewController> root = make<SysViewController>();
    Ref<LDLeaderboardViewController> screen;
    std::shared_ptr<Finishes> finishes = std::make_shared<Finishes>();

    Screen() {
        // The root has to be in the window before it can present anything. The presentation is not
        // animated, and one run of the main queue lets it settle.
        driver.window()->setRootViewController(root);
        screen = make<LDLeaderboardViewController>();
        screen->setLeaderboardDelegate(finishes);
        root->presentViewControllerAnimatedCompletion(screen, false);
        driver.runMainQueue();
    }
    // These look the objects up anew on each call, so a check made while waiting sees the current
    // data source and not one kept from before.
    Ref<LDLeaderboardViewControllerPrivate> table() const { return screen->privateViewController(); }
    Ref<LDLeaderboardDataSource> source() const { return table()->leaderboardDataSource(); }
    Ref<LDTableView> tableView() const { return table()->ldTableView(); }
    /// Lets the loads run until `done`.
    bool waitFor(const std::function<bool()>& done, int seconds = 30) {
        bool reached = runUntil(
            [&] {
                // Each check moves the driver's clock on by 0.05 s, so timers and animations
                // progress along with the real loads on the main queue.
                driver.advance(0.05);
                return done();
            },
            seconds);
        // Rendered once more after the wait, so that what the caller then finds or taps matches
        // the newest data.
        driver.render();
        return reached;
    }
    /// The data source has loaded, with scores on the everybody board unless `empty` allows none.
    bool loaded(bool empty = false) {
        // A source may say it is loaded while its board has no scores, so a positive range is also
        // asked for unless the caller expects an empty board.
        return waitFor([&] {
            return source() && source()->loaded() && globalBoard() && (empty || globalBoard()->maxRange() > 0);
        });
    }
    Ref<LDSparseLeaderboard> globalBoard() const {
        return source() && source()->globalSection() ? source()->globalSection()->globalLeaderboard() : nullptr;
    }
    /// The table's section index of the everybody scores.
    std::size_t globalSectionIndex() const {
        // Compares section objects instead of assuming a position, since the header sections come
        // before the scores. The result is 0 as well when nothing matches.
        Ref<LDTableView> tableView = this->tableView();
        for (int i = 0; i < source()->numberOfSectionsInTableView(tableView); ++i)
            if (source()->tableViewSectionAtIndex(tableView, i) == source()->globalSection())
                return std::size_t(i);
        return 0;
    }
    /// The score rows of the everybody section, as the section lays them out.
    std::vector<Ref<LDScore>> globalScores() const {
        // Goes by the item count, not the row count, so the show-more row is left out.
        std::vector<Ref<LDScore>> scores;
        Ref<LDLeaderboardSection> section = source()->globalSection();
        int count = section->sectionItemCountInTableViewColumn(tableView(), 0);
        for (int i = 0; i < count; ++i)
            scores.push_back(section->tableViewScoreAtIndexColumn(tableView(), i, 0));
        return scores;
    }
    void snap(const std::string& name) {
        std::filesystem::path folder = std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "leaderboard-screens";
        std::filesystem::create_directories(folder);
        driver.savePNG(folder / (name + "-portrait.png"));
        driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0);
        driver.advance(0.1);
        driver.savePNG(folder / (name + "-landscape.png"));
        // Turns back to portrait, so the steps after a snapshot go on in the orientation they
        // began in.
        driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
        driver.advance(0.1);
    }
};

// Reports every ranked player's score and sends the three friends' requests, one account after another.
TEST(LDLeaderboardScreenScene, DISABLED_Seeder) {
    useSceneGame();
    for (int rank = 1; rank <= ranked; ++rank) {
        // The local player reports its own score in the next run, on its own device.
        if (rank == localRank)
            continue;
        // The process has one local player, so each account signs in, does its work and signs out
        // before the next one follows.
        ASSERT_TRUE(signIn(accountAt(rank)));
        auto score = make<LDScore>("classic");
        // Higher is better on this board, so rank 1 gets 9999 and rank 130 gets 9870.
        score->setValue(10000 - rank);
        EXPECT_FALSE(await([&](auto done) { score->reportScoreWithCompletionHandler(done); }));
        if (friendRanks.count(rank)) {
            Ref<SysError> error = await([&](auto done) {
                LDLocalPlayer::localPlayer()->sendFriendRequestToAliasesBlock(
                    "A game?", {aliasAt(localRank)}, [done](const SysValue&, const Ref<SysError>& e) { done(e); });
            });
            EXPECT_FALSE(error);
        }
        EXPECT_FALSE(await([&](auto done) { LDLocalPlayer::localPlayer()->signOutWithCompletionHandler(done); }));
    }
}

// The local player reports its own score, takes the friends, and then goes through the screen.
TEST(LDLeaderboardScreenScene, DISABLED_Player) {
    useSceneGame();
    ASSERT_TRUE(signIn(accountAt(localRank)));
    auto own = make<LDScore>("classic");
    // 10000 - 90 = 9910 falls between the seeded 9911 and 9909, which gives rank 90.
    own->setValue(10000 - localRank);
    ASSERT_FALSE(await([&](auto done) { own->reportScoreWithCompletionHandler(done); }));
    std::vector<std::string> senders;
    ASSERT_FALSE(await([&](auto done) {
        // The completion is captured by value because this handler may run after the enclosing
        // lambda has returned; the list of senders outlives the wait and is captured by reference.
        LDLocalPlayer::localPlayer()->loadFriendRequests([&, done](const auto& requests, const Ref<SysError>& error) {
            for (const auto& request : requests.value_or(std::vector<Ref<LDFriendRequest>>{}))
                if (request->playerID())
                    senders.push_back(*request->playerID());
            done(error);
        });
    }));
    // Requests that name no player were skipped above, so this also proves that each of the three
    // friends could be identified.
    ASSERT_EQ(senders.size(), friendRanks.size());
    std::vector<Ref<LDPlayer>> players;
    ASSERT_FALSE(await([&](auto done) {
        LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(senders, [&, done](const auto& loaded, const auto& e) {
            players = loaded.value_or(std::vector<Ref<LDPlayer>>{});
            done(e);
        });
    }));
    for (const auto& sender : players)
        EXPECT_FALSE(
            await([&](auto done) { sender->acceptFriendRequestForHandleWithCompletionHandler(std::nullopt, done); }));

    {
        SCOPED_TRACE("scene 1: the screen with friends, 25 rows and the local player set off below");
        // Each scene builds a screen of its own inside a block, so nothing loaded in one scene is
        // carried over by the controllers of another.
        Screen s;
        ASSERT_TRUE(s.loaded());
        ASSERT_EQ(s.source()->headerSections().size(), 2u);
        EXPECT_EQ(s.source()->headerSections()[1], s.source()->controlSection());
        std::vector<Ref<LDScore>> rows = s.globalScores();
        // The first 25 ranks and, as the last row, the local player's rank 90.
        ASSERT_EQ(rows.size(), 26u);
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(rows[std::size_t(i)]->rank(), i + 1);
        EXPECT_EQ(rows[25]->rank(), localRank);
        EXPECT_EQ(rows[25]->playerID(), LDLocalPlayer::localPlayer()->playerID());
        Ref<LDSparseLeaderboard> friends = s.source()->friendSection()->friendLeaderboard();
        ASSERT_TRUE(friends);
        EXPECT_EQ(friends->maxRange(), 4u);
        // Polled and not checked once, because the friend's name may appear later than the scores.
        EXPECT_TRUE(s.waitFor([&] { return s.driver.find("\u201c" + aliasAt(10) + "\u201d") != nullptr; }));
        s.snap("leaderboard-scene");
        ASSERT_TRUE(s.driver.tap(s.driver.find("Done")));
        EXPECT_EQ(s.finishes->calls, 1);
        // The delegate only counts, so the scene has to dismiss the screen itself.
        s.root->dismissViewControllerAnimatedCompletion(false, nullptr);
        s.driver.runMainQueue();
    }
    {
        SCOPED_TRACE("scene 2: show more until every rank shows");
        Screen s;
        ASSERT_TRUE(s.loaded());
        std::size_t section = s.globalSectionIndex();
        // Ten passes are an upper limit that keeps a list which never ends from hanging the test;
        // the count of rows below shows whether they were enough.
        for (int taps = 0; taps < 10; ++taps) {
            Ref<LDLeaderboardSection> global = s.source()->globalSection();
            // Read again in each pass, because every load moves the show-more row further down.
            int rows = global->sectionRowCountInTableView(s.tableView());
            if (!global->tableViewIsShowMoreRow(s.tableView(), rows - 1))
                break;
            SysIndexPath more = SysIndexPath::forRowInSection(std::size_t(rows - 1), section);
            // The table hands out cells only for rows that are on screen, so the row is scrolled
            // into view and rendered before its cell is fetched and tapped.
            s.tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(more, SysTableViewScrollPosition::bottom,
                                                                          false);
            s.driver.render();
            Ref<SysTableViewCell> cell = s.tableView()->cellForRowAtIndexPath(more);
            ASSERT_TRUE(cell) << "no show-more cell at " << more.description();
            ASSERT_TRUE(s.driver.tap(cell));
            ASSERT_TRUE(s.waitFor([&] { return global->loadingState() == 2; }));
        }
        std::vector<Ref<LDScore>> rows = s.globalScores();
        // Exactly 130 and not 131: once the list reaches rank 90, the local player's separate row
        // must be gone.
        ASSERT_EQ(rows.size(), std::size_t(ranked));
        for (int i = 0; i < ranked; ++i) {
            EXPECT_EQ(rows[std::size_t(i)]->rank(), i + 1);
            EXPECT_TRUE(rows[std::size_t(i)]->playerID()) << "a placeholder at rank " << i + 1;
        }
        // Going back to the top must not shrink the list again.
        s.tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(SysIndexPath::forRowInSection(0, 0),
                                                                      SysTableViewScrollPosition::top, false);
        s.driver.render();
        EXPECT_EQ(s.globalScores().size(), std::size_t(ranked));
        s.root->dismissViewControllerAnimatedCompletion(false, nullptr);
        s.driver.runMainQueue();
    }
    {
        SCOPED_TRACE("scene 3: Today shows other rows than All Time");
        Screen s;
        ASSERT_TRUE(s.loaded());
        std::vector<Ref<LDScore>> allTime = s.globalScores();
        ASSERT_GT(allTime.size(), std::size_t(veterans));
        // Index 0 expects veteranScore(5) = 20005 and index 4 expects veteranScore(1) = 20001.
        for (int i = 0; i < veterans; ++i)
            EXPECT_EQ(allTime[std::size_t(i)]->value(), veteranScore(veterans - i)) << "all time, rank " << i + 1;
        Ref<LDRibbonSegmentedControl> ribbon = s.source()->controlSection()->timeScopeSegmentedControl();
        ASSERT_TRUE(ribbon->window());
        DwPoint today = s.driver.screenCenter(ribbon);
        // The ribbon has three equal segments, so a third of its width left of the centre is the
        // middle of the first one.
        today.x -= ribbon->bounds().width() / 3;
        s.driver.tapAt(today);
        EXPECT_EQ(s.table()->timeScope(), LDLeaderboardTimeScope::Today);
        // The old board may still be there and loaded right after the tap, so the wait also
        // requires the board itself to be on Today.
        ASSERT_TRUE(s.waitFor([&] {
            return s.source() && s.source()->loaded() && s.globalBoard() &&
                   s.globalBoard()->timeScope() == LDLeaderboardTimeScope::Today && s.globalBoard()->maxRange() > 0;
        }));
        // Today holds only the scores reported today: the veterans in their own order, below their old bests.
        std::vector<Ref<LDScore>> todays = s.globalScores();
        ASSERT_GT(todays.size(), std::size_t(veterans));
        for (int i = 0; i < veterans; ++i) {
            EXPECT_EQ(todays[std::size_t(i)]->value(), 10000 - (i + 1)) << "today, rank " << i + 1;
            // The order is mirrored: today's first player, with 9999, stood fifth of all time, at
            // index 5 - 1 - 0 = 4.
            EXPECT_EQ(todays[std::size_t(i)]->playerID(), allTime[std::size_t(veterans - 1 - i)]->playerID());
        }
        s.root->dismissViewControllerAnimatedCompletion(false, nullptr);
        s.driver.runMainQueue();
    }
}

// The same device's game started again: the screen opens on the scope chosen before, then the category list
// and the screen's own ways of ending.
TEST(LDLeaderboardScreenScene, DISABLED_PlayerAgain) {
    useSceneGame();
    ASSERT_TRUE(signIn(accountAt(localRank)));
    {
        SCOPED_TRACE("scene 3: after a restart on Today, and the bar's control in landscape");
        Screen again;
        // Nothing has been tapped in this process yet, so Today can only come from what the
        // earlier run stored on this device. The run therefore depends on scene 3 having ended on
        // Today.
        EXPECT_EQ(again.table()->timeScope(), LDLeaderboardTimeScope::Today);
        ASSERT_TRUE(again.waitFor([&] {
            return again.source() && again.source()->loaded() && again.globalBoard() &&
                   again.globalBoard()->timeScope() == LDLeaderboardTimeScope::Today &&
                   again.globalBoard()->maxRange() > 0;
        }));
        ASSERT_FALSE(again.globalScores().empty());
        EXPECT_EQ(again.globalScores()[0]->value(), 10000 - 1);
        again.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0);
        again.driver.advance(0.1);
        // In landscape the scope control sits in the navigation bar as its title view, and the
        // ribbon's section is hidden.
        auto bar = std::dynamic_pointer_cast<SysSegmentedControl>(again.table()->navigationItem()->titleView());
        ASSERT_TRUE(bar);
        EXPECT_FALSE(again.source()->showControlSection());
        // A tap on a view lands in its middle, which is the second of the three scopes.
        ASSERT_TRUE(again.driver.tap(bar));
        EXPECT_EQ(again.table()->timeScope(), LDLeaderboardTimeScope::Week);
        EXPECT_TRUE(again.waitFor([&] {
            // Every account, the local one included, reported a score during these runs, so the
            // week's board must count all 130.
            return again.source() && again.source()->loaded() && again.globalBoard() &&
                   again.globalBoard()->timeScope() == LDLeaderboardTimeScope::Week &&
                   again.globalBoard()->maxRange() == std::uint32_t(ranked);
        }));
        again.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
        again.root->dismissViewControllerAnimatedCompletion(false, nullptr);
        again.driver.runMainQueue();
    }
    {
        SCOPED_TRACE("scene 4: the category list and its rows, Overall included");
        Screen s;
        ASSERT_TRUE(s.loaded());
        // No category was chosen, so the screen takes the game's default leaderboard.
        EXPECT_EQ(s.table()->categoryID(), std::optional<std::string>("classic"));
        Ref<LDLeaderboardCategoryViewController> list = s.screen->categoryController();
        ASSERT_TRUE(list);
        ASSERT_TRUE(s.driver.tap(s.driver.find("Leaderboards")));
        ASSERT_TRUE(s.waitFor([&] { return s.screen->topViewController() == list && list->categories().size() == 3; }));
        // The slide back ends before the rows take taps.
        s.driver.advance(SysNavigationController::transitionDuration + 0.1);
        s.snap("leaderboard-categories-scene");
        Ref<LDTableView> rows = list->ldTableView();
        // Section 0 holds the overall row, which stands for no category at all; section 1 holds
        // one row per leaderboard.
        for (std::size_t section = 0; section < 2; ++section)
            for (std::size_t row = 0; row < rows->numberOfRowsInSection(section); ++row) {
                // The list loads its ranks again each time it shows: one tap opens the row, even when
                // that reload comes under the finger.
                Ref<SysTableViewCell> cell = rows->cellForRowAtIndexPath(SysIndexPath::forRowInSection(row, section));
                ASSERT_TRUE(cell);
                s.driver.tap(cell);
                ASSERT_TRUE(s.waitFor([&] { return s.screen->topViewController() == s.table(); }, 3))
                    << "row " << row << " of section " << section << " opened nothing";
                s.driver.advance(SysNavigationController::transitionDuration + 0.1);
                std::optional<std::string> expected =
                    section == 0 ? std::nullopt : list->categories()[row]->categoryID();
                EXPECT_EQ(s.table()->categoryID(), expected);
                // Only the first board and the overall one have scores.
                EXPECT_TRUE(s.loaded(section == 1 && row > 0));
                // The list must be on top again and at rest before the next row is tapped.
                s.screen->popViewControllerAnimated(false);
                s.driver.advance(SysNavigationController::transitionDuration + 0.1);
            }
        s.root->dismissViewControllerAnimatedCompletion(false, nullptr);
        s.driver.runMainQueue();
    }
    {
        SCOPED_TRACE("scene 5: released in the middle of a load");
        WeakRef<LDLeaderboardViewController> weak;
        {
            Screen s;
            // Only a weak reference leaves the block, so the screen lives on afterwards only if a
            // pending load or something else still holds it.
            weak = s.screen;
            // The scores are still on their way from the service when the screen goes.
            ASSERT_TRUE(s.globalBoard());
            EXPECT_TRUE(s.globalBoard()->isLoading());
            s.root->dismissViewControllerAnimatedCompletion(false, nullptr);
            s.driver.runMainQueue();
            // Taking the root out of the window removes the window's hold on the controllers as
            // well.
            s.driver.window()->setRootViewController(nullptr);
        }
        EXPECT_TRUE(runUntil([&] {
            // The inner wait never succeeds, so it runs the main queue for its full 20 ms between
            // two looks at the weak reference. That lets the loads still under way finish and drop
            // what they hold.
            SysMainQueue::runUntil([] { return false; }, std::chrono::milliseconds(20));
            return weak.expired();
        }));
    }
    {
        SCOPED_TRACE("scene 5: presented signed out, filled after sign-in");
        ASSERT_FALSE(await([&](auto done) { LDLocalPlayer::localPlayer()->signOutWithCompletionHandler(done); }));
        Screen s;
        s.driver.advance(1);
        // Signed out, both no board at all and an empty one are accepted.
        EXPECT_FALSE(s.globalBoard() && s.globalBoard()->maxRange() > 0);
        ASSERT_TRUE(signIn(accountAt(localRank)));
        // It is the same screen, presented before the sign-in, that has to fill without being
        // opened again.
        EXPECT_TRUE(s.loaded());
        s.root->dismissViewControllerAnimatedCompletion(false, nullptr);
        s.driver.runMainQueue();
    }
    {
        SCOPED_TRACE("scene 5: the service gone, the screen says so");
        // The service is this scene's own child, started by the program that started this device.
        pid_t service = pid_t(std::atoi(variable("LUDORA_TEST_SERVICE_PID")));
        // atoi gives 0 for text that is no number, and kill with 0 would signal this process's
        // whole group, so a positive id is required first.
        ASSERT_GT(service, 0);
        // The service is not started again, so this has to stay the last scene of the last run. It
        // ends before the screen is built, so that the screen's first load already meets its
        // absence.
        ASSERT_EQ(::kill(service, SIGTERM), 0);
        Screen s;
        EXPECT_TRUE(s.waitFor([&] { return s.driver.find(LDLocalizedString("UNABLE_TO_LOAD")) != nullptr; }, 60));
        ASSERT_TRUE(s.globalBoard());
        EXPECT_TRUE(s.globalBoard()->error());
        EXPECT_EQ(s.globalBoard()->maxRange(), 0u);
        s.snap("leaderboard-unable-to-load-scene");
        s.root->dismissViewControllerAnimatedCompletion(false, nullptr);
        s.driver.runMainQueue();
    }
}

// The one test here that runs by default. It prepares the service's data, starts the service and
// then runs the disabled tests above as separate device processes, in an order they depend on: the
// player needs the seeded scores and requests, and the second player run needs the first.
TEST(LDLeaderboardScreenScene, RankedPlayersFriendsAndTheLocalPlayerThroughTheScreen) {
    SceneFolder scene;
    const std::string& data = scene.data;
    // Only "classic" receives scores, so the other two boards stay empty for scene 4.
    ASSERT_EQ(scene.loadGame(R"({
        "bundle-id": "org.example.ranks", "name": "Ranks", "default-leaderboard": "classic",
        "leaderboards": [
            {"id": "classic", "title": "Classic", "order": "high-to-low", "format": "integer", "aggregate": true},
            {"id": "quick", "title": "Quick", "order": "low-to-high", "format": "integer"},
            {"id": "streak", "title": "Streak", "order": "high-to-low", "format": "integer"}
        ]
    })"),
              0);
    for (int rank = 1; rank <= ranked; ++rank)
        ASSERT_EQ(scene.addAccount(accountAt(rank), aliasAt(rank)), 0);
    // Thirty days back puts these scores outside both Today and Week, so they count for all time
    // only.
    for (int rank = 1; rank <= veterans; ++rank)
        ASSERT_EQ(runTool({sceneBinaries + "arenet", "--data", data, "scores", "add", bundleIdentifier, "classic",
                           accountAt(rank), std::to_string(veteranScore(rank)), "--days-ago", "30"}),
                  0);
    scene.startService();
    // The player's game runs twice on its device, so that the second run starts from what the first remembered.
    const std::pair<const char*, const char*> runs[] = {
        {"seeder", "Seeder"}, {"player", "Player"}, {"player", "PlayerAgain"}};
    for (const auto& [device, test] : runs) {
        auto environment =
            scene.environment(device, {"LUDORA_TEST_SERVICE_PID=" + std::to_string(scene.service->pid())});
        runDeviceTest(std::string("LDLeaderboardScreenScene.DISABLED_") + test, environment);
        // Each run's daemon is stopped before the next begins, so the second player run cannot
        // lean on what the first daemon held in memory.
        stopDaemon(environment);
    }
}

} // namespace
