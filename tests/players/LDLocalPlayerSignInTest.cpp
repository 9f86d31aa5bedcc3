/*
 * Takes the local player through signing in and out against held or prepared daemon answers, and
 * checks the resulting state, the handler calls and the number of requests. A large part concerns
 * the repeat that follows a return to the foreground: it starts after a second on the test clock
 * and can meet a sign-in of the game or a password check for a web screen. The game's handler and
 * the check's handler are kept apart throughout. Tests hold an answer to create an overlap, then
 * release it and run the main loop until the handler has been called.
 */
#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDNotificationBanners.h"
#include "ludora/players/LDSignInQuestions.h"
#include "ludora/players/requests/LDAuthenticatePlayerRequest.h"
#include "ludora/players/requests/LDSignOutPlayerRequest.h"

#include <filesystem>

namespace ludora {
namespace {

using LDLocalPlayerSignInTest = LDLocalPlayerFixture;

Ref<SysError> libraryError(LDErrorCode code) {
    return userErrorForCodeUnderlyingError(code);
}

/// Stands in for the sign-in screens: every question is shown and left open until the test answers.
class OpenQuestions {
public:
    // The hook keeps a pointer to this object, so the object must stay where it is until the
    // destructor removes the hook. Returning true reports that the question is on screen; the
    // player then waits for finishAuthenticationWithError or cancelAuthentication.
    OpenQuestions() {
        LDSignInQuestions::setCurrent({[this](LDSignInQuestion question) {
            asked.push_back(question);
            return true;
        }});
    }
    ~OpenQuestions() { LDSignInQuestions::setCurrent({}); }
    std::vector<LDSignInQuestion> asked;
};

TEST_F(LDLocalPlayerSignInTest, SilentSignInSignsInAndASecondCallerWaitsItsTurn) {
    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada")));
    // Holding the answer keeps the first sign-in running while the second caller arrives.
    hold("ld-authenticate-user");
    auto player = LDLocalPlayer::localPlayer();
    int notices = 0;
    auto watch = SysNotificationCenter::defaultCenter().addObserver(
        LDPlayerAuthenticationDidChangeNotificationName, player.get(), [&](const SysNotification&) { ++notices; });
    LDErrorRecord first, second;
    player->authenticateWithCompletionHandler(first.handler());
    player->authenticateWithCompletionHandler(second.handler());
    // The second caller is turned away with an error while the first is still open; it is not
    // queued, and it does not send a request of its own.
    ASSERT_TRUE(LDRunMainUntil([&] { return second.calls == 1; }));
    EXPECT_EQ(second.code(), static_cast<std::int64_t>(LDErrorCode::AuthenticationInProgress));
    EXPECT_TRUE(player->isAuthenticating());
    ASSERT_TRUE(seen(1));
    EXPECT_TRUE(requestsFor("ld-authenticate-user").front().body.empty()) << "a silent sign-in sends no credentials";

    release("ld-authenticate-user");
    ASSERT_TRUE(LDRunMainUntil([&] { return first.calls == 1; }));
    EXPECT_EQ(first.error, nullptr);
    EXPECT_TRUE(player->isAuthenticated());
    EXPECT_FALSE(player->isAuthenticating());
    EXPECT_EQ(player->playerID(), "G:1");
    // Two callers but one sign-in, so the change is announced once.
    EXPECT_EQ(notices, 1);

    LDErrorRecord again;
    player->authenticateWithCompletionHandler(again.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return again.calls == 1; }));
    EXPECT_EQ(again.error, nullptr);
    EXPECT_EQ(requestsFor("ld-authenticate-user").size(), 1u) << "signed in already: nothing is sent";
}

/// Signs in as the game asks and answers the banners that the sign-in showed.
std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> bannersOfSignIn() {
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> banners;
    // The hook writes into a local vector by reference and must be removed before the function
    // returns.
    LDNotificationBanners::setCurrent({[&](std::optional<std::string> title, std::optional<std::string> message) {
        banners.emplace_back(std::move(title), std::move(message));
    }});
    LDErrorRecord outcome;
    LDLocalPlayer::localPlayer()->authenticateWithCompletionHandler(outcome.handler());
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(LDRunMainUntil([&] { return outcome.calls == 1; }));
    LDNotificationBanners::setCurrent({});
    return banners;
}

TEST_F(LDLocalPlayerSignInTest, ASignInThatTheGameAskedForEndsWithTheWelcomeBanner) {
    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada")));
    auto banners = bannersOfSignIn();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].first, std::optional<std::string>("Welcome back, ada"));
    EXPECT_EQ(banners[0].second, std::nullopt) << "not a sandboxed game";
}

TEST_F(LDLocalPlayerSignInTest, TheWelcomeBannerOfASandboxedGameSaysSo) {
    auto sandboxed = signInAnswer(playerRecord("G:1", "ada"));
    sandboxed->sandboxed = true; // the service says where the game runs
    answer("ld-authenticate-user", sandboxed);
    auto banners = bannersOfSignIn();
    // The sign-in has set this flag on the shared game object. It is put back before the first
    // ASSERT, so a failing check cannot leave later tests with a sandboxed game.
    LDGame::currentGame()->setSandboxed(false);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].second, std::optional<std::string>("Sandbox"));
}

TEST_F(LDLocalPlayerSignInTest, AnAnswerWithoutAliasSignsOutWithError6) {
    // The record has an identifier but no alias, and the answer has no error of its own. The
    // player must find the record incomplete and make up the error itself.
    auto record = LDPlayerInternal::internalRepresentation();
    record->playerID = "G:1";
    answer("ld-authenticate-user", signInAnswer(record));
    auto player = LDLocalPlayer::localPlayer();
    LDErrorRecord outcome;
    player->authenticateWithCompletionHandler(outcome.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome.calls == 1; }));
    EXPECT_FALSE(player->isAuthenticated());
    EXPECT_EQ(outcome.code(), static_cast<std::int64_t>(LDErrorCode::NotAuthenticated));
}

// The outcome depends on the error and on whether a record came with it. Wrong credentials sign
// out even with a record. Another error without a record leaves the state as it was, signed in or
// out. Another error with a record signs in.
TEST_F(LDLocalPlayerSignInTest, AnErrorWithoutRecordNeverSignsASignedOutPlayerIn) {
    auto player = signIn(playerRecord("G:1", "ada"));
    ASSERT_TRUE(player->isAuthenticated());

    // Still signed in: a network failure of a repeat keeps the player, and the caller gets the error.
    auto offline = make<SysError>(SysURLErrorDomain, SysURLErrorNotConnectedToInternet);
    signInAnswered(signInAnswer(nullptr, offline));
    EXPECT_TRUE(player->isAuthenticated());

    // Wrong credentials sign out, keeping the record that came with the answer.
    signInAnswered(signInAnswer(playerRecord("G:1", "ada"), libraryError(LDErrorCode::InvalidCredentials)));
    EXPECT_FALSE(player->isAuthenticated());
    // The identifier outlives the sign-out here, so a known player identifier is no proof that
    // someone is signed in. The next steps rely on this leftover record.
    EXPECT_EQ(player->playerID(), "G:1");

    // Then an error of another kind without a record must not sign that record in.
    signInAnswered(signInAnswer(nullptr, offline));
    EXPECT_FALSE(player->isAuthenticated());
    signInAnswered(signInAnswer(nullptr, libraryError(LDErrorCode::Cancelled)));
    EXPECT_FALSE(player->isAuthenticated());

    // A record with an error of another kind still signs in.
    signInAnswered(signInAnswer(playerRecord("G:1", "ada"), offline));
    EXPECT_TRUE(player->isAuthenticated());
}

TEST_F(LDLocalPlayerSignInTest, OnlyTheDaemonsAnswersChangeTheSettingsAndErrorsKeepTheLimits) {
    auto preferences = LDPreferences::sharedPreferences();
    auto player = signIn(playerRecord("G:1", "ada"));
    // These are the values after a normal sign-in, and the later checks compare with them.
    ASSERT_EQ(preferences->maxDefaultPlayersP2P(), 4u);
    ASSERT_EQ(preferences->maxDefaultPlayersHosted(), 16u);

    // An error answer of the daemon without limits keeps them, but its pipelining counts.
    auto failed = LDAuthenticateResponse::response();
    failed->error = libraryError(LDErrorCode::CommunicationsFailure);
    failed->shouldUsePipelining = true;
    answer("ld-authenticate-user", failed);
    auto request = make<LDAuthenticatePlayerRequest>();
    bool done = false;
    request->setCompletionBlock([&done](const Ref<LDResponse>&) { done = true; });
    request->send();
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    EXPECT_EQ(preferences->maxDefaultPlayersP2P(), 4u);
    EXPECT_EQ(preferences->maxDefaultPlayersTurnBased(), 16u);
    EXPECT_TRUE(preferences->HTTPShouldUsePipelining());

    // A sign-in cancelled here never reached the daemon: nothing changes.
    hold("ld-authenticate-user");
    auto cancelled = make<LDAuthenticatePlayerRequest>();
    done = false;
    Ref<SysError> error;
    cancelled->setCompletionBlock([&](const Ref<LDResponse>& r) {
        error = r->error;
        done = true;
    });
    cancelled->send();
    // Request 3, after the sign-in and the failed one. Its answer is held, so the cancel ends it
    // on this side and there is no answer from which settings could be taken.
    ASSERT_TRUE(seen(3));
    cancelled->cancel();
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    EXPECT_EQ(error->code(), static_cast<std::int64_t>(LDErrorCode::Cancelled));
    EXPECT_EQ(preferences->maxDefaultPlayersP2P(), 4u);
    EXPECT_TRUE(preferences->HTTPShouldUsePipelining());
    // A cancelled request does not touch the player either, who stays signed in.
    EXPECT_TRUE(player->isAuthenticated());
}

TEST_F(LDLocalPlayerSignInTest, APasswordCheckChangesNothingAndSendsTheCredentials) {
    auto player = signIn(playerRecord("G:1", "ada"));
    // The answer names a different player and brings an alert, so that any use of it would show:
    // the identifier would become G:2, or the request would have an alert dictionary.
    auto other = signInAnswer(playerRecord("G:2", "bob"));
    other->alertDictionary = SysDictionary{{"title", "hello"}};
    answer("ld-authenticate-user", other);
    auto request = make<LDAuthenticatePlayerRequest>();
    request->username = "ada@example.org";
    request->password = "secret";
    request->validatePasswordOnly = true;
    bool done = false;
    request->setCompletionBlock([&done](const Ref<LDResponse>&) { done = true; });
    request->send();
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    EXPECT_EQ(player->playerID(), "G:1");
    EXPECT_FALSE(request->alertDictionary);
    // The last request is the password check; the first one came from signing in.
    auto body = bodyOf(requestsFor("ld-authenticate-user").back());
    EXPECT_EQ(body["username"], SysValue("ada@example.org"));
    EXPECT_EQ(body["validatePasswordOnly"], SysValue(true));
    EXPECT_EQ(request->description().find("secret"), std::string::npos) << "the password never shows in a log";
}

TEST_F(LDLocalPlayerSignInTest, SignOutResetsAtOnceKeepingTheAccountName) {
    auto record = playerRecord("G:1", "ada");
    record->accountName = "ada@example.org";
    record->status = "here";
    auto player = signIn(record);
    // With the answer held, the checks right after the call can pass just if the player resets
    // itself without waiting for the daemon.
    hold("ld-logout-user");
    LDErrorRecord outcome;
    player->signOutWithCompletionHandler(outcome.handler());
    EXPECT_FALSE(player->isAuthenticated()) << "signed out before the daemon answers";
    EXPECT_EQ(player->accountName(), "ada@example.org");
    // The account name is the one detail checked here that survives, while the identifier and the
    // status are cleared.
    EXPECT_FALSE(player->playerID());
    EXPECT_FALSE(player->status());
    release("ld-logout-user");
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome.calls == 1; }));
    EXPECT_EQ(outcome.error, nullptr);
}

TEST_F(LDLocalPlayerSignInTest, TheForegroundRepeatsTheSignInAndCallsTheStoredHandlerAgain) {
    auto player = LDLocalPlayer::localPlayer();
    SysNotificationCenter::defaultCenter().post(SysApplicationWillEnterForegroundNotification);
    // Longer than the one second that a repeat waits, so a repeat would have been sent by now.
    SysClock::advance(SysSeconds(1.5));
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(daemon->requests().empty()) << "before the game asked to sign in, nothing happens";

    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada")));
    LDErrorRecord game;
    // This call stores the handler, which is what makes the later return to the foreground count.
    player->authenticateWithCompletionHandler(game.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return game.calls == 1; }));

    SysNotificationCenter::defaultCenter().post(SysApplicationWillEnterForegroundNotification);
    // Running the main loop does not move the test clock, so the wait cannot end before the
    // advance below.
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_EQ(requestsFor("ld-authenticate-user").size(), 1u) << "the repeat waits a second";
    SysClock::advance(SysSeconds(1.0));
    // The same handler is called a second time, now with the outcome of the repeat.
    ASSERT_TRUE(LDRunMainUntil([&] { return game.calls == 2; }));
    EXPECT_EQ(requestsFor("ld-authenticate-user").size(), 2u);
    EXPECT_TRUE(player->isAuthenticated());
}

TEST_F(LDLocalPlayerSignInTest, AGameBuiltBeforeVersion9HearsOnlyTheSignInItAskedFor) {
    // The destructor removes the file even when an ASSERT leaves the test early, so later tests do
    // not run as a game built against version 8. The error code keeps the removal from throwing
    // inside a destructor.
    struct BuiltAgainst8 {
        std::filesystem::path facts = SysDeviceFolder() / "device.json";
        ~BuiltAgainst8() {
            std::error_code ignored;
            std::filesystem::remove(facts, ignored);
        }
    } device;
    // Written before the game signs in, because whether the handler is kept depends on this
    // version.
    ASSERT_TRUE(SysJSON::writeFile(device.facts, SysValue(SysDictionary{{"builtAgainstVersion", SysValue(8)}})));
    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada")));
    auto player = LDLocalPlayer::localPlayer();
    LDErrorRecord game;
    player->authenticateWithCompletionHandler(game.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return game.calls == 1; }));
    EXPECT_FALSE(player->authenticationCompletionHandler()) << "the handler is not kept";

    SysNotificationCenter::defaultCenter().post(SysApplicationWillEnterForegroundNotification);
    SysClock::advance(SysSeconds(1.0));
    ASSERT_TRUE(seen(2)) << "the repeat still runs";
    // No handler will tell when the repeat ends, so the player's own state is awaited. The extra
    // time afterwards gives a wrong handler call the chance to happen.
    ASSERT_TRUE(LDRunMainUntil([&] { return !player->isSigningIn(); }));
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(game.calls, 1) << "the repeat reaches no handler";
    EXPECT_TRUE(player->isAuthenticated());
}

TEST_F(LDLocalPlayerSignInTest, ASignInBegunDuringTheForegroundWaitIsAbandonedForTheRepeat) {
    auto player = signIn(playerRecord("G:1", "ada"));
    bool signedOut = false;
    player->signOutWithCompletionHandler([&](const Ref<SysError>&) { signedOut = true; });
    ASSERT_TRUE(LDRunMainUntil([&] { return signedOut; }));

    // Held so that the game's sign-in is still open when the wait ends and the repeat starts,
    // which makes the two overlap.
    hold("ld-authenticate-user");
    SysNotificationCenter::defaultCenter().post(SysApplicationWillEnterForegroundNotification);
    LDErrorRecord game;
    player->authenticateWithCompletionHandler(game.handler()); // the game's own call, during the wait
    // Request 1 was the sign-in, 2 the sign-out and 3 is the game's own call. Request 4 below is
    // the repeat, sent once the second is over.
    ASSERT_TRUE(seen(3));
    SysClock::advance(SysSeconds(1.0));
    ASSERT_TRUE(seen(4));
    // Both sign-ins can be answered now. The game's was abandoned, so its answer must not lead to
    // a second call of the handler.
    release("ld-authenticate-user");
    ASSERT_TRUE(LDRunMainUntil([&] { return game.calls >= 1; }));
    // The wait above ends at the first call; this time is for catching another one.
    LDRunMainFor(std::chrono::milliseconds(100));
    EXPECT_EQ(game.calls, 1) << "only one sign-in runs, so the handler is called once";
    EXPECT_EQ(game.error, nullptr);
    EXPECT_TRUE(player->isAuthenticated());
    EXPECT_FALSE(player->isAuthenticating());
}

TEST_F(LDLocalPlayerSignInTest, RequestsParkedDuringASignInGoOnceItAnswers) {
    hold("ld-authenticate-user");
    auto player = LDLocalPlayer::localPlayer();
    // A null handler is accepted; the test follows the sign-in through the request it parks.
    player->authenticateWithCompletionHandler(nullptr);
    ASSERT_TRUE(seen(1));
    LDErrorRecord status;
    // The test keeps no reference to the request behind this call. If parking did not own it, it
    // would be gone before the sign-in answers and the handler would stay silent.
    player->setStatusWithCompletionHandler("busy", status.handler());
    LDRunMainFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(requestsFor("ld-set-player-status").empty()) << "parked while the sign-in runs";
    // The answer is put in place before the release, so the held sign-in succeeds and the parked
    // request can go out.
    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada")));
    release("ld-authenticate-user");
    SysClock::advance(SysSeconds(0.2));
    ASSERT_TRUE(LDRunMainUntil([&] { return status.calls == 1; })) << "nobody holds the request but its park";
    EXPECT_EQ(status.error, nullptr);
    EXPECT_EQ(requestsFor("ld-set-player-status").size(), 1u);
}

TEST_F(LDLocalPlayerSignInTest, APasswordCheckForAWebScreenIsNotInterruptedAndAnswersOnlyItsHandler) {
    OpenQuestions questions;
    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada")));
    auto player = LDLocalPlayer::localPlayer();
    LDErrorRecord game;
    player->authenticateWithCompletionHandler(game.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return game.calls == 1; }));

    LDErrorRecord web;
    player->authenticateCurrentAccountForWebViewWithCompletionHandler(web.handler());
    // The question is there as soon as the call returns, without running the main loop.
    EXPECT_EQ(questions.asked, std::vector<LDSignInQuestion>{LDSignInQuestion::LoginForCurrentAccount});
    EXPECT_TRUE(player->isAuthenticatingCurrentAccount());

    // The check came first here, so the return to the foreground must not start a repeat, not even
    // after more than its usual second.
    SysNotificationCenter::defaultCenter().post(SysApplicationWillEnterForegroundNotification);
    SysClock::advance(SysSeconds(1.5));
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(requestsFor("ld-authenticate-user").size(), 1u) << "no repeat while the password is asked for";
    EXPECT_EQ(web.calls, 0) << "nothing was typed, so nothing has passed";
    EXPECT_EQ(game.calls, 1);

    // Plays the part of the password screen, which reports its outcome to the player through this
    // call.
    player->finishAuthenticationWithError(nullptr); // the password was accepted
    ASSERT_TRUE(LDRunMainUntil([&] { return web.calls == 1; }));
    EXPECT_EQ(web.error, nullptr);
    EXPECT_EQ(game.calls, 1) << "the game's handler is not the check's";
    EXPECT_FALSE(player->isAuthenticatingCurrentAccount());
    EXPECT_TRUE(player->isAuthenticated());
}

TEST_F(LDLocalPlayerSignInTest, ASilentSignInDuringAPasswordCheckFinishesForTheGame) {
    OpenQuestions questions;
    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada")));
    auto player = LDLocalPlayer::localPlayer();
    LDErrorRecord game;
    player->authenticateWithCompletionHandler(game.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return game.calls == 1; }));

    // The repeat is under way when the check begins, so it runs all the same, and fails.
    auto timedOut = make<SysError>(SysURLErrorDomain, -1001);
    // An error that comes with a record and is not about credentials, so the player stays signed
    // in although the game is told of a failure.
    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada"), timedOut));
    // The order is the reverse of the test before: the notice comes first, so the repeat is
    // already waiting its second when the check begins, and it is not called off.
    SysNotificationCenter::defaultCenter().post(SysApplicationWillEnterForegroundNotification);
    LDErrorRecord web;
    player->authenticateCurrentAccountForWebViewWithCompletionHandler(web.handler());
    SysClock::advance(SysSeconds(1.0));
    // The second call carries the error of the repeat. Were the two mixed up, the web handler
    // would get this error and the check would end without a password.
    ASSERT_TRUE(LDRunMainUntil([&] { return game.calls == 2; }));
    LDRunMainFor(std::chrono::milliseconds(50));
    ASSERT_NE(game.error, nullptr);
    EXPECT_EQ(game.error->code(), -1001) << "the game learns how its sign-in ended";
    EXPECT_EQ(web.calls, 0) << "the check is still waiting for its password";
    EXPECT_TRUE(player->isAuthenticated());

    // Ends the check alone: its handler gets the cancellation, and the game's count stays at 2.
    player->cancelAuthentication(); // the user gives up on the password
    ASSERT_TRUE(LDRunMainUntil([&] { return web.calls == 1; }));
    EXPECT_EQ(web.code(), static_cast<std::int64_t>(LDErrorCode::Cancelled));
    EXPECT_EQ(game.calls, 2);
}

TEST_F(LDLocalPlayerSignInTest, WithNothingToAskAPasswordCheckFailsAndNeverPasses) {
    answer("ld-authenticate-user", signInAnswer(playerRecord("G:1", "ada")));
    auto player = LDLocalPlayer::localPlayer();
    LDErrorRecord game;
    player->authenticateWithCompletionHandler(game.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return game.calls == 1; }));

    LDErrorRecord web;
    // No question hook is installed in this test, so nobody can show the password question. The
    // check must then end as cancelled; leaving it open would keep the web screen waiting, and
    // passing it would skip the password.
    player->authenticateCurrentAccountForWebViewWithCompletionHandler(web.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return web.calls == 1; }));
    EXPECT_EQ(web.code(), static_cast<std::int64_t>(LDErrorCode::Cancelled));
    LDRunMainFor(std::chrono::milliseconds(50));
    // The failed check concerns its own handler. The game hears nothing of it, and the player
    // stays signed in.
    EXPECT_EQ(game.calls, 1);
    EXPECT_TRUE(player->isAuthenticated());
    EXPECT_FALSE(player->isArenetAuthenticating()) << "the check is not one of the service's sign-ins";
}

} // namespace
} // namespace ludora
