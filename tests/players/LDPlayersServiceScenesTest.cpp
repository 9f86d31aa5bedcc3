// Players through the library, the device's daemon and the service, all real: scores kept while the
// service is down, achievements, friend requests between three devices, a friend's status and
// photo, two games on one device, and tokens that are not the account's. Each device runs in a
// process of its own (this program again, with one disabled test); the processes of a scene meet
// through files in the scene's folder.

#include "support/LDServiceScene.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayersArchiveClasses.h"
#include "ludora/players/LDSetupAssistantSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

namespace fs = std::filesystem;

/// The device's game: its home and bundle, as the scene's environment says.
void becomeTheGame() {
    // variable() gives text that can be empty, and an empty name means the scene's usual game. The
    // two-game scene sets the variable for its second process.
    const char* game = variable("LUDORA_TEST_GAME");
    sceneBecomeGame(*game ? game : sceneGame);
}

/// Signs `account` in, or the account that the device keeps when it is empty.
Ref<SysError> signIn(const char* account = variable("LUDORA_TEST_ACCOUNT")) {
    // The process takes on the game's identity before it touches the local player. The default
    // account is read from the environment at each call, so one test body can serve several
    // devices; passing "" asks for the silent sign-in even so.
    becomeTheGame();
    if (*account)
        return sceneAuthenticate(account);
    Ref<SysError> outcome;
    bool done = false;
    LDLocalPlayer::localPlayer()->authenticateWithCompletionHandler([&](const Ref<SysError>& error) {
        outcome = error;
        done = true;
    });
    // An expectation and not an assertion, because an ASSERT cannot leave a function that returns
    // a value. After a timeout the result is null like a success, but the failure is already
    // recorded.
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return outcome;
}

// Every pixel has the same colour, so one pixel of any scaled copy is enough to recognise the
// picture.
Ref<SysImage> solid(DwColor color) {
    auto context = DwContext::createBitmap({64, 64}, 1);
    context->setFillColor(color);
    context->fillRect({0, 0, 64, 64});
    return SysImage::imageWithDwImage(context->makeImage());
}

// Turns the report into a blocking call: it runs the loop until the handler has answered and
// returns the error, null for a score that was taken.
Ref<SysError> report(const Ref<LDScore>& score) {
    Ref<SysError> outcome;
    bool done = false;
    score->reportScoreWithCompletionHandler([&](const Ref<SysError>& error) {
        outcome = error;
        done = true;
    });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return outcome;
}

// Reads the "classic" board of the game that this process has become, in the order the scores
// arrive.
std::vector<std::int64_t> boardValues() {
    auto board = make<LDLeaderboard>();
    board->setCategory("classic");
    std::vector<std::int64_t> values;
    bool done = false;
    board->loadScoresWithCompletionHandler([&](const auto& scores, const Ref<SysError>& error) {
        // The text after << is worked out only when the expectation fails, so description() is not
        // called on a null error.
        EXPECT_FALSE(error) << error->description();
        for (const auto& score : scores.value_or(std::vector<Ref<LDScore>>{}))
            values.push_back(score->value());
        done = true;
    });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return values;
}

/// A scene's service, accounts and devices in a temporary folder.
class LDPlayersServiceScene : public ::testing::Test, protected SceneFolder {
protected:
    void SetUp() override {
        // The device tests rely on these identifiers: scores go to "classic", reports go to
        // "first-win", and "secret-door" is there as the hidden achievement that is never earned.
        std::string game = R"({
            "bundle-id": "org.example.tiles", "name": "Tiles", "default-leaderboard": "classic",
            "leaderboards": [{"id": "classic", "title": "Classic", "order": "high-to-low", "format": "integer"}],
            "achievements": [
                {"id": "first-win", "title": "First Win", "points": 10, "hidden": false,
                 "achieved": "You won a game.", "unachieved": "Win a game."},
                {"id": "secret-door", "title": "Secret Door", "points": 20, "hidden": true,
                 "achieved": "You found the door.", "unachieved": "There is a door somewhere."}]
        })";
        std::string other = R"({
            "bundle-id": "org.example.cards", "name": "Cards",
            "leaderboards": [{"id": "classic", "title": "Classic", "order": "high-to-low", "format": "integer"}]
        })";
        ASSERT_EQ(loadGame(game), 0);
        // The second game has a leaderboard with the same identifier under another bundle. It gets
        // a file name of its own so that both definitions stand side by side.
        ASSERT_EQ(loadGame(other, "other-game.json"), 0);
    }
    void addAccount(const std::string& name, const std::string& alias) {
        // The base class has to be named: this method hides the one there, and an unqualified call
        // would call itself without end.
        ASSERT_EQ(SceneFolder::addAccount(name, alias), 0);
    }
    // The name picks the device and with it what its daemon keeps between processes. An empty
    // account leaves the sign-in to the account kept there.
    std::vector<std::string> device(const std::string& name, const std::string& account) {
        return environment(name, account, {});
    }
};

// ---- A score kept while the service is down.

TEST(LDPlayersServiceDevice, DISABLED_ReportsWhileTheServiceIsDown) {
    // signIn() returns the error, so a false value means success. The test is disabled in the
    // ordinary run because it needs the environment that a scene prepares.
    ASSERT_FALSE(signIn());
    // The service goes away under the signed-in game.
    pid_t servicePid = std::atoi(variable("LUDORA_TEST_SERVICE_PID"));
    // atoi() gives 0 for an empty or unreadable variable, and kill() with 0 would signal the whole
    // process group, this test included. The check stops that.
    ASSERT_GT(servicePid, 0);
    ::kill(servicePid, SIGKILL);
    auto score = make<LDScore>("classic");
    score->setValue(4242);
    EXPECT_TRUE(report(score)) << "a report to a service that is down fails";
    // The game keeps the score for its next run.
    auto bytes = SysKeyedArchiver::archivedData(SysValue(Ref<SysObject>(score)));
    ASSERT_TRUE(bytes);
    // Leaves the archived score in the scene's folder, where the process of the next step reads
    // it; nothing in this process's memory lasts that long.
    sceneLeave("score", std::string(bytes->view()));
}

TEST(LDPlayersServiceDevice, DISABLED_ReportsTheKeptScore) {
    ASSERT_FALSE(signIn(""));
    std::string bytes = sceneRead("score");
    // The archive is read with the list of the library's archive classes, and the result is then
    // checked to be a score before it is used.
    auto value = SysKeyedUnarchiver::unarchive(SysData::fromString(bytes), LDPlayersArchiveClasses());
    ASSERT_TRUE(value);
    auto score = value->object<LDScore>();
    ASSERT_TRUE(score);
    EXPECT_EQ(score->value(), 4242);
    EXPECT_FALSE(report(score));
    // Exactly one entry: the report that failed earlier must not have been counted in addition to
    // this one.
    EXPECT_EQ(boardValues(), std::vector<std::int64_t>{4242});
}

TEST(LDPlayersServiceDevice, DISABLED_ReadsTheBoard) {
    ASSERT_FALSE(signIn(""));
    EXPECT_EQ(boardValues(), std::vector<std::int64_t>{4242});
}

// One device goes through three processes: the first fails to report and saves the score, the
// second reports it, and the third reads it back after the service was killed.
TEST_F(LDPlayersServiceScene, AScoreKeptWhileTheServiceWasDownIsReportedLaterAndStays) {
    addAccount("ann@example.org", "Ann");
    startService();
    auto ann = device("device", "ann@example.org");
    // The device test ends the service itself, in the middle of its run, so it needs the process
    // number. It can be added only after startService().
    ann.push_back("LUDORA_TEST_SERVICE_PID=" + std::to_string(service->pid()));
    runDeviceTest("LDPlayersServiceDevice.DISABLED_ReportsWhileTheServiceIsDown", ann);
    stopDaemon(ann);

    // The service again (at another port), then killed and started once more.
    startService();
    // `ann` is not used again: it names the account, which would ask for a named sign-in, and
    // holds the number of the service that is gone. The empty account makes the device use what it
    // kept.
    runDeviceTest("LDPlayersServiceDevice.DISABLED_ReportsTheKeptScore", device("device", ""));
    stopDaemon(device("device", ""));
    // SIGKILL leaves the service no chance to write anything on the way out, so the score must
    // already have been stored when the report was answered.
    service->kill(SIGKILL);
    startService();
    runDeviceTest("LDPlayersServiceDevice.DISABLED_ReadsTheBoard", device("device", ""));
    stopDaemon(device("device", ""));
}

// ---- Achievements.

std::map<std::string, double> loadAchievements() {
    // Gives progress by identifier, which lets a test compare the whole state at once. A missing
    // list counts as no achievements.
    std::map<std::string, double> percents;
    bool done = false;
    LDAchievement::loadAchievementsWithCompletionHandler([&](const auto& achievements, const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        for (const auto& achievement : achievements.value_or(std::vector<Ref<LDAchievement>>{}))
            percents[achievement->identifier().value_or("")] = achievement->percentComplete();
        done = true;
    });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return percents;
}

// Reports progress on "first-win" and waits for the answer; null means that it was taken.
Ref<SysError> reportAchievement(double percent) {
    auto achievement = make<LDAchievement>();
    achievement->setIdentifier("first-win");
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

TEST(LDPlayersServiceDevice, DISABLED_EarnsAndResetsAchievements) {
    ASSERT_FALSE(signIn());
    // Two reports for one achievement: after 40 and then 100 there is still a single entry, now at
    // 100.
    ASSERT_FALSE(reportAchievement(40));
    EXPECT_EQ(loadAchievements(), (std::map<std::string, double>{{"first-win", 40}}));
    ASSERT_FALSE(reportAchievement(100));
    auto loaded = loadAchievements();
    EXPECT_EQ(loaded, (std::map<std::string, double>{{"first-win", 100}}));

    // The merged list: every description with its achievement, the unearned hidden one left out.
    std::optional<std::vector<Ref<LDAchievementDescription>>> descriptions;
    bool done = false;
    LDAchievementDescription::loadAchievementDescriptionsWithCompletionHandler(
        [&](const auto& loadedDescriptions, const Ref<SysError>& error) {
            EXPECT_FALSE(error) << error->description();
            descriptions = loadedDescriptions;
            done = true;
        });
    SCENE_UNTIL(done);
    ASSERT_TRUE(descriptions);
    EXPECT_EQ(descriptions->size(), 2u);
    std::optional<std::vector<Ref<LDAchievement>>> achievements;
    // `done` is still true from the wait before. Without the reset, SCENE_UNTIL would return at
    // once and the list would be read before it arrived.
    done = false;
    LDAchievement::loadAchievementsWithCompletionHandler([&](const auto& loadedAchievements, const Ref<SysError>&) {
        achievements = loadedAchievements;
        done = true;
    });
    SCENE_UNTIL(done);
    std::vector<std::string> shown;
    // Two descriptions go in and one achievement comes out: "first-win" is earned, while
    // "secret-door" is hidden and has no progress.
    for (const auto& achievement : LDAchievement::nonHiddenAchievementsForDescriptions(
             *descriptions, achievements.value_or(std::vector<Ref<LDAchievement>>{})))
        shown.push_back(achievement->identifier().value_or(""));
    EXPECT_EQ(shown, std::vector<std::string>{"first-win"});

    done = false;
    LDAchievement::resetAchievementsWithCompletionHandler([&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        done = true;
    });
    SCENE_UNTIL(done);
    // After the reset the entry is gone altogether, not present with 0 percent.
    EXPECT_TRUE(loadAchievements().empty());
}

TEST_F(LDPlayersServiceScene, AchievementsAreEarnedMergedAndReset) {
    addAccount("ann@example.org", "Ann");
    startService();
    runDeviceTest("LDPlayersServiceDevice.DISABLED_EarnsAndResetsAchievements", device("device", "ann@example.org"));
    stopDaemon(device("device", ""));
}

// ---- Friend requests, and what a friend sees.

std::vector<std::string> friendsOfMe() {
    // Reads the list that the local player holds, without a request. No list counts as no friends.
    return LDLocalPlayer::localPlayer()->friends().value_or(std::vector<std::string>{});
}
bool isFriend(const std::string& playerID) {
    // The list is fetched anew on each call, so SCENE_UNTIL(isFriend(...)) notices a change that
    // arrives while it waits.
    auto friends = friendsOfMe();
    return std::find(friends.begin(), friends.end(), playerID) != friends.end();
}

// Loads one player and waits for it. The result is null if the load failed or did not give exactly
// one player, so callers check it before use.
Ref<LDPlayer> loadPlayer(const std::string& playerID, std::uint32_t pieces) {
    Ref<LDPlayer> loaded;
    bool done = false;
    LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler(
        {playerID}, pieces, [&](const auto& players, const Ref<SysError>& error) {
            EXPECT_FALSE(error) << error->description();
            if (players && players->size() == 1)
                loaded = (*players)[0];
            done = true;
        });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return loaded;
}

TEST(LDPlayersServiceDevice, DISABLED_TellsWhoItIs) {
    ASSERT_FALSE(signIn());
    sceneLeave(std::string(variable("LUDORA_TEST_ACCOUNT")) + ".id", *LDLocalPlayer::localPlayer()->playerID());
}

// Ann asks Bo (by identifier), Cy (by alias) and an address nobody has.
TEST(LDPlayersServiceDevice, DISABLED_AsksThreeAndSeesOneAccept) {
    ASSERT_FALSE(signIn());
    auto me = LDLocalPlayer::localPlayer();
    std::string bo = sceneRead("bo@example.org.id");
    // The file exists only if DISABLED_TellsWhoItIs has run for Bo's device first.
    ASSERT_FALSE(bo.empty());
    Ref<SysError> failure;
    bool answered = false;
    // One call with three kinds of recipient. The error names the address that nobody has, yet the
    // other two must be asked all the same: Bo's test and Cy's test each find the request.
    me->sendFriendRequestToAliasesPlayersEmailAddressesRidBlock("Let us play", {"Cy"}, {bo}, {"nobody@example.org"},
                                                                std::nullopt,
                                                                [&](const SysValue&, const Ref<SysError>& error) {
                                                                    failure = error;
                                                                    answered = true;
                                                                });
    SCENE_UNTIL(answered);
    ASSERT_TRUE(failure) << "one of the three could not be asked";
    EXPECT_NE(failure->description().find("nobody@example.org"), std::string::npos) << failure->description();
    // The two processes take turns through marker files. "asked" lets Bo load his requests,
    // "profile" lets him look at status and photo, and "ann-sees-bo" lets him end the friendship.
    sceneLeave("asked");

    bool set = false;
    me->setStatusWithCompletionHandler("Out fishing", [&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        set = true;
    });
    SCENE_UNTIL(set);
    // Set back for the photo call; otherwise the next wait would end at once and "profile" would
    // be left too early.
    set = false;
    me->setPhotoWithCompletionHandler(solid(DwColor::rgba(1, 0, 0)), [&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        set = true;
    });
    SCENE_UNTIL(set);
    sceneLeave("profile");

    // Bo accepts on his device; this one learns of it from the service, with no new sign-in.
    SCENE_UNTIL(isFriend(bo));
    sceneLeave("ann-sees-bo");
    // Bo ends the friendship once the marker is there, and this device has to learn of that too
    // without asking for it.
    SCENE_UNTIL(!isFriend(bo));
}

TEST(LDPlayersServiceDevice, DISABLED_AcceptsSeesTheProfileAndRemoves) {
    ASSERT_FALSE(signIn());
    auto me = LDLocalPlayer::localPlayer();
    std::string ann = sceneRead("ann@example.org.id");
    // Ann's requests are sent by another process at a time of its own, so a load before this
    // marker could find none.
    SCENE_UNTIL(std::filesystem::exists(sceneFile("asked")));
    bool loaded = false;
    std::vector<std::string> senders;
    me->loadFriendRequests([&](const auto& requests, const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        for (const auto& request : requests.value_or(std::vector<Ref<LDFriendRequest>>{}))
            senders.push_back(request->playerID().value_or(""));
        loaded = true;
    });
    SCENE_UNTIL(loaded);
    // Ann's single call must show up as a single request, with her as the sender.
    ASSERT_EQ(senders, std::vector<std::string>{ann});

    // Piece 1 is enough here, as the player is needed only as the one whose request is accepted.
    auto sender = loadPlayer(ann, 1);
    ASSERT_TRUE(sender);
    bool accepted = false;
    sender->acceptFriendRequestForHandleWithCompletionHandler(std::nullopt, [&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        accepted = true;
    });
    SCENE_UNTIL(accepted);
    // The handler reports that the acceptance went through; this second wait is for the local
    // friend list to follow.
    SCENE_UNTIL(isFriend(ann));

    // A friend sees the status and the photo at every size.
    SCENE_UNTIL(std::filesystem::exists(sceneFile("profile")));
    // Loaded again with pieces 3, because `sender` was loaded before the wait for "profile" and
    // cannot be counted on to show the status.
    auto friendRecord = loadPlayer(ann, 3);
    ASSERT_TRUE(friendRecord);
    EXPECT_EQ(friendRecord->status(), "Out fishing");
    for (std::int32_t size : std::initializer_list<std::int32_t>{LDPhotoSizeSmall, LDPhotoSizeNormal,
                                                                 LDPhotoSizeLeaderboard, LDPhotoSizeList, 2}) {
        SCOPED_TRACE(size);
        Ref<SysImage> photo;
        bool done = false;
        friendRecord->loadPhotoForSizeWithCompletionHandler(
            size, [&](const Ref<SysImage>& image, const Ref<SysError>& error) {
                EXPECT_FALSE(error) << error->description();
                photo = image;
                done = true;
            });
        SCENE_UNTIL(done);
        ASSERT_TRUE(photo);
        auto pixels = photo->dwImage();
        // The photo may have been scaled, so the middle pixel is compared with wide limits instead
        // of the exact red that was sent.
        DwColor middle = pixels->pixelAt(pixels->pixelWidth() / 2, pixels->pixelHeight() / 2);
        EXPECT_GT(middle.red, 0.8);
        EXPECT_LT(middle.green, 0.2);
    }

    // Ann's process waits to see Bo as a friend. If he removed her sooner, the friendship could
    // come and go unseen there and her wait would run out.
    SCENE_UNTIL(std::filesystem::exists(sceneFile("ann-sees-bo")));
    bool removed = false;
    me->removeFriendBlock(sender, [&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        removed = true;
    });
    SCENE_UNTIL(removed);
    SCENE_UNTIL(!isFriend(ann));
}

TEST(LDPlayersServiceDevice, DISABLED_HasOneRequest) {
    ASSERT_FALSE(signIn());
    bool loaded = false;
    std::size_t count = 0;
    LDLocalPlayer::localPlayer()->loadFriendRequests([&](const auto& requests, const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        // Cy was asked by alias and has not answered, so the one request must still be there on a
        // first sign-in that comes long after it was sent.
        count = requests ? requests->size() : 0;
        loaded = true;
    });
    SCENE_UNTIL(loaded);
    EXPECT_EQ(count, 1u);
}

TEST(LDPlayersServiceDevice, DISABLED_IsUnderage) {
    ASSERT_FALSE(signIn());
    Ref<SysError> outcome;
    bool done = false;
    // The account was made underage in the service's data and not in a local record, so the
    // refusal also shows that the state reaches the device through the sign-in.
    LDLocalPlayer::localPlayer()->setPhotoWithCompletionHandler(solid(DwColor::rgba(0, 1, 0)),
                                                                [&](const Ref<SysError>& error) {
                                                                    outcome = error;
                                                                    done = true;
                                                                });
    SCENE_UNTIL(done);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->code(), static_cast<std::int64_t>(LDErrorCode::Underage));
}

TEST_F(LDPlayersServiceScene, FriendRequestsArriveAreAcceptedAndRemovedAndFriendsSeeProfiles) {
    // The first entry is spelled out as a pair so that the type of the list can be deduced; the
    // others follow it.
    for (auto [name, alias] : {std::pair{"ann@example.org", "Ann"},
                               {"bo@example.org", "Bo"},
                               {"cy@example.org", "Cy"},
                               {"kid@example.org", "Kid"}})
        addAccount(name, alias);
    // The state is set in the data folder before the service starts on it.
    ASSERT_EQ(
        runTool({sceneBinaries + "arenet", "--data", data, "accounts", "set-state", "kid@example.org", "underage"}), 0);
    startService();
    auto ann = device("ann", "ann@example.org"), bo = device("bo", "bo@example.org");
    // Both identifiers have to be in the folder before the two tests below begin, since each reads
    // the other's file early on.
    runDeviceTest("LDPlayersServiceDevice.DISABLED_TellsWhoItIs", ann);
    runDeviceTest("LDPlayersServiceDevice.DISABLED_TellsWhoItIs", bo);
    {
        // Ann and Bo at the same time, each on a device of their own.
        std::string self = fs::read_symlink("/proc/self/exe").string();
        // Starts the child and returns at once. The two tests wait for each other's markers, so
        // running one to its end before starting the other would leave it waiting for a marker
        // that cannot come.
        auto start = [&](const char* test, const std::vector<std::string>& environment) {
            return std::make_unique<Child>(
                std::vector<std::string>{self, "--gtest_also_run_disabled_tests",
                                         std::string("--gtest_filter=LDPlayersServiceDevice.") + test},
                environment);
        };
        auto asker = start("DISABLED_AsksThreeAndSeesOneAccept", ann);
        auto accepter = start("DISABLED_AcceptsSeesTheProfileAndRemoves", bo);
        // The output is read to its end before wait(), because a child that has filled its pipe
        // would stop writing and not exit. It is kept to be shown if the test fails.
        std::string askerOutput = asker->readAll(), accepterOutput = accepter->readAll();
        EXPECT_EQ(asker->wait(), 0) << askerOutput;
        EXPECT_EQ(accepter->wait(), 0) << accepterOutput;
    }
    // Cy's device starts only now, after Ann's has finished, so the request has to have been kept
    // by the service.
    runDeviceTest("LDPlayersServiceDevice.DISABLED_HasOneRequest", device("cy", "cy@example.org"));
    runDeviceTest("LDPlayersServiceDevice.DISABLED_IsUnderage", device("kid", "kid@example.org"));
    for (const char* name : {"ann", "bo", "cy", "kid"})
        stopDaemon(device(name, ""));
}

// ---- Two games on one device.

TEST(LDPlayersServiceDevice, DISABLED_SignsInThenOut) {
    ASSERT_FALSE(signIn());
    // What the device's own components ask arenad.
    EXPECT_TRUE(LDLocalPlayer::hasAuthenticatedAccount());
    EXPECT_EQ(_ldAuthenticatedPlayerID(), LDLocalPlayer::localPlayer()->playerID());
    sceneLeave("tiles-in");
    // Signing out has to wait until the other game is signed in, or there would be nobody there to
    // sign out with it.
    SCENE_UNTIL(std::filesystem::exists(sceneFile("cards-in")));
    bool done = false;
    LDLocalPlayer::localPlayer()->signOutWithCompletionHandler([&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        done = true;
    });
    SCENE_UNTIL(done);
    EXPECT_FALSE(LDLocalPlayer::hasAuthenticatedAccount());
    EXPECT_EQ(_ldAuthenticatedPlayerID(), std::nullopt);
}

TEST(LDPlayersServiceDevice, DISABLED_IsSignedInAndOutByTheOther) {
    becomeTheGame();
    // This game names no account. It can sign in only once the first game has given the device
    // one, which "tiles-in" announces.
    SCENE_UNTIL(std::filesystem::exists(sceneFile("tiles-in")));
    auto me = LDLocalPlayer::localPlayer();
    // Both handlers write here, so the order of their answers can be checked and not just that
    // both came.
    std::vector<std::string> order;
    me->authenticateWithCompletionHandler([&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        order.push_back("signed in");
    });
    // Sent while the sign-in runs: it waits for it.
    auto score = make<LDScore>("classic");
    // There is no wait between the sign-in and this report. If the report did not wait its turn it
    // could fail or answer first, and the order would differ.
    score->setValue(7);
    score->reportScoreWithCompletionHandler([&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        order.push_back("reported");
    });
    SCENE_UNTIL(order.size() == 2);
    EXPECT_EQ(order, (std::vector<std::string>{"signed in", "reported"}));
    ASSERT_TRUE(me->isAuthenticated());
    sceneLeave("cards-in");
    // This process makes no call to sign out; the change must come from the other game through the
    // daemon they share.
    SCENE_UNTIL(!me->isAuthenticated());
}

TEST_F(LDPlayersServiceScene, SigningOutInOneGameSignsTheOtherOutAndAParkedRequestWaitsForTheSignIn) {
    addAccount("ann@example.org", "Ann");
    startService();
    std::string self = fs::read_symlink("/proc/self/exe").string();
    // Both environments name the same device, so the games share its home and daemon. They differ
    // in the account, given only to the first, and in the game, given only to the second.
    auto tiles = device("device", "ann@example.org");
    auto cards = device("device", "");
    cards.push_back("LUDORA_TEST_GAME=org.example.cards");
    Child first(
        {self, "--gtest_also_run_disabled_tests", "--gtest_filter=LDPlayersServiceDevice.DISABLED_SignsInThenOut"},
        tiles);
    Child second({self, "--gtest_also_run_disabled_tests",
                  "--gtest_filter=LDPlayersServiceDevice.DISABLED_IsSignedInAndOutByTheOther"},
                 cards);
    std::string firstOutput = first.readAll(), secondOutput = second.readAll();
    EXPECT_EQ(first.wait(), 0) << firstOutput;
    EXPECT_EQ(second.wait(), 0) << secondOutput;
    // One call is enough, as both games used the same daemon.
    stopDaemon(tiles);
}

// ---- Tokens that are not the account's, and what is another's.

/// The leaderboard's entries as (player, value), in rank order.
std::vector<std::pair<std::string, std::int64_t>> boardEntries() {
    // Unlike boardValues(), this keeps the player with each value, which the tests below need to
    // tell whose score it is.
    auto board = make<LDLeaderboard>();
    board->setCategory("classic");
    std::vector<std::pair<std::string, std::int64_t>> entries;
    bool done = false;
    board->loadScoresWithCompletionHandler([&](const auto& scores, const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        for (const auto& score : scores.value_or(std::vector<Ref<LDScore>>{}))
            entries.emplace_back(score->playerID().value_or(""), score->value());
        done = true;
    });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return entries;
}

// Returns the error of the change and leaves the judging to the caller: one test needs success,
// another a refusal.
Ref<SysError> setStatus(const std::string& status) {
    Ref<SysError> outcome;
    bool done = false;
    LDLocalPlayer::localPlayer()->setStatusWithCompletionHandler(status, [&](const Ref<SysError>& error) {
        outcome = error;
        done = true;
    });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return outcome;
}

// Sets the state that the later tests must leave alone: the status "Out fishing" and a score of
// 100. DISABLED_FindsAllAsItWas compares with exactly these.
TEST(LDPlayersServiceDevice, DISABLED_SetsStatusAndScores) {
    ASSERT_FALSE(signIn());
    sceneLeave("ann.id", *LDLocalPlayer::localPlayer()->playerID());
    EXPECT_FALSE(setStatus("Out fishing"));
    auto score = make<LDScore>("classic");
    score->setValue(100);
    EXPECT_FALSE(report(score));
}

// The device holds a token that the service does not take (or no account at all): the silent
// sign-in fails and nothing that follows reaches the player's records.
TEST(LDPlayersServiceDevice, DISABLED_IsRefused) {
    // Here an error is the expected result, from the sign-in as well as from the two changes
    // below.
    EXPECT_TRUE(signIn(""));
    EXPECT_FALSE(LDLocalPlayer::localPlayer()->isAuthenticated());
    EXPECT_TRUE(setStatus("Taken over"));
    auto score = make<LDScore>("classic");
    // A value used nowhere else, so that a single 999 on the board later shows that a refused
    // report got through.
    score->setValue(999);
    EXPECT_TRUE(report(score));
}

// Bo names Ann as the score's player and accepts a friend request that Ann never sent.
TEST(LDPlayersServiceDevice, DISABLED_ActsInAnothersName) {
    ASSERT_FALSE(signIn());
    std::string ann = sceneRead("ann.id");
    auto score = make<LDScore>("classic");
    score->setValue(555);
    score->setPlayerID(ann);
    // The result is left unchecked on purpose, since both outcomes are allowed. The loop at the
    // end checks what matters.
    report(score); // taken as Bo's own, or refused: either way not Ann's
    auto annPlayer = loadPlayer(ann, 1);
    ASSERT_TRUE(annPlayer);
    Ref<SysError> outcome;
    bool accepted = false;
    annPlayer->acceptFriendRequestForHandleWithCompletionHandler(std::nullopt, [&](const Ref<SysError>& error) {
        outcome = error;
        accepted = true;
    });
    SCENE_UNTIL(accepted);
    // Loading Ann's profile is allowed, but accepting needs a request from her, and she sent none
    // in this scene.
    EXPECT_TRUE(outcome) << "there was no request to accept";
    EXPECT_FALSE(isFriend(ann));
    for (const auto& [player, value] : boardEntries()) {
        // If the score was refused there is no 555 and nothing to check; if it was taken, it must
        // stand under Bo's identifier.
        if (value == 555) {
            EXPECT_EQ(player, *LDLocalPlayer::localPlayer()->playerID());
        }
    }
}

TEST(LDPlayersServiceDevice, DISABLED_FindsAllAsItWas) {
    ASSERT_FALSE(signIn());
    auto me = LDLocalPlayer::localPlayer();
    // The player's own record is loaded by identifier, like another player's, before its status is
    // compared.
    auto record = loadPlayer(*me->playerID(), 3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status(), "Out fishing");
    for (const auto& [player, value] : boardEntries()) {
        EXPECT_NE(value, 999) << "a refused device reported";
        if (player == *me->playerID()) {
            // Ann may have only her own 100; a 555 under her name would fail here.
            EXPECT_EQ(value, 100);
        }
    }
    // Bo's attempt to accept must not have made a friendship on Ann's side either.
    EXPECT_TRUE(friendsOfMe().empty());
}

/// Replaces the token of the account that the device's daemon holds, as a thief or a stale copy would.
void setHeldToken(const fs::path& home, const std::string& token) {
    // The account file is a binary property list with an "account" dictionary inside. The daemon
    // of this home has to be stopped first, so that the next one to start reads the changed file.
    fs::path file = home / "arenad" / "account";
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    auto value = SysPropertyList::valueFromData(SysData(std::move(bytes)), SysPropertyList::Format::Binary);
    ASSERT_TRUE(value && value->dictionary());
    SysDictionary all = *value->dictionary();
    ASSERT_TRUE(all.count("account") && all["account"].dictionary());
    // The inner dictionary is copied, changed and put back, so the other entries of the account
    // and of the file stay as they were.
    SysDictionary account = *all["account"].dictionary();
    account["token"] = token;
    all["account"] = std::move(account);
    auto data = SysPropertyList::dataFromValue(SysValue(std::move(all)), SysPropertyList::Format::Binary);
    ASSERT_TRUE(data);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before anyone starts the daemon.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(data->view());
}

TEST_F(LDPlayersServiceScene, ForgedRevokedOrMissingTokensAndAnothersNameChangeNothing) {
    addAccount("ann@example.org", "Ann");
    addAccount("bo@example.org", "Bo");
    startService();
    // Two ways into the same home: `ann` signs in by account name, `annSilent` has only what the
    // daemon keeps. The refused runs need the second, as a named sign-in would not depend on the
    // kept token.
    auto ann = device("ann", "ann@example.org"), annSilent = device("ann", "");
    fs::path annHome = folder.path() / "ann";
    runDeviceTest("LDPlayersServiceDevice.DISABLED_SetsStatusAndScores", ann);
    stopDaemon(ann);
    // Saved while the token is still valid, after the daemon has stopped. The next part restores
    // from this copy twice.
    fs::copy_file(annHome / "arenad" / "account", folder.path() / "account.saved");

    {
        SCOPED_TRACE("a forged token");
        setHeldToken(annHome, std::string(43, 'A'));
        runDeviceTest("LDPlayersServiceDevice.DISABLED_IsRefused", annSilent);
        stopDaemon(ann);
    }
    {
        SCOPED_TRACE("a token revoked by signing out");
        // The valid account has to be back first, replacing the made-up token, so that the
        // sign-out concerns the real one.
        fs::copy_file(folder.path() / "account.saved", annHome / "arenad" / "account",
                      fs::copy_options::overwrite_existing);
        ASSERT_EQ(runTool({sceneBinaries + "arenactl", "sign-out"}, {}, ann), 0);
        stopDaemon(ann);
        // Puts back the copy from before the sign-out. The device then looks signed in, but its
        // token is the one that was given up.
        fs::copy_file(folder.path() / "account.saved", annHome / "arenad" / "account",
                      fs::copy_options::overwrite_existing);
        runDeviceTest("LDPlayersServiceDevice.DISABLED_IsRefused", annSilent);
        stopDaemon(ann);
    }
    {
        SCOPED_TRACE("no account");
        // A device that has not been used before, so its daemon has no account to offer.
        auto nobody = device("nobody", "");
        runDeviceTest("LDPlayersServiceDevice.DISABLED_IsRefused", nobody);
        stopDaemon(nobody);
    }
    auto bo = device("bo", "bo@example.org");
    runDeviceTest("LDPlayersServiceDevice.DISABLED_ActsInAnothersName", bo);
    stopDaemon(bo);
    // Signs in by name once more, as the kept token is no longer good, and looks at Ann's records
    // after all the attempts above.
    runDeviceTest("LDPlayersServiceDevice.DISABLED_FindsAllAsItWas", ann);
    stopDaemon(ann);
}

} // namespace
