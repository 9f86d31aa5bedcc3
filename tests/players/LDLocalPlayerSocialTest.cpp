/*
 * Tests what the signed-in local player does with its status, address, friends and
 * recommendations, against a daemon whose answers the tests supply. A test usually signs a record
 * in, sets the answer for a request name, makes the call, then turns the main loop until the
 * handler has run and looks at the player and the recorded requests. Outcomes are therefore read
 * only after LDRunMainUntil() has returned. An answer has to be in place before the call that
 * needs it, and a later answer() for the same name replaces the earlier one.
 */
#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/records/LDFriendRequestInternal.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDSignInQuestions.h"

#include <atomic>

namespace ludora {
namespace {

using LDLocalPlayerSocialTest = LDLocalPlayerFixture;

// The flag is set on the record before sign-in, so the player is underage from its first moment as
// local player.
Ref<LDPlayerInternal> underageRecord() {
    auto record = playerRecord("G:1", "kid");
    record->underage = true;
    return record;
}

// Both calls must fail on the device itself: the handlers get the Underage code although no answer
// is set for either request, and the request count stays at the one that signIn() made.
TEST_F(LDLocalPlayerSocialTest, AnUnderageAccountChangesNeitherStatusNorAddress) {
    auto player = signIn(underageRecord());
    LDErrorRecord status, email;
    player->setStatusWithCompletionHandler("hello", status.handler());
    player->addEmailWithCompletionHandler("kid@example.org", email.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return status.calls == 1 && email.calls == 1; }));
    EXPECT_EQ(status.code(), static_cast<std::int64_t>(LDErrorCode::Underage));
    EXPECT_EQ(email.code(), static_cast<std::int64_t>(LDErrorCode::Underage));
    EXPECT_FALSE(player->status()) << "the refused status is taken back";
    EXPECT_EQ(daemon->requests().size(), 1u) << "only the sign-in reached the daemon";
}

TEST_F(LDLocalPlayerSocialTest, AFailedStatusShowsTheOldOneAgainAndStillAnnouncesIt) {
    auto record = playerRecord("G:1", "ada");
    record->status = "old";
    auto player = signIn(record);
    // Keeps the answer back until release(), so the request stays under way while the test looks
    // at the new status and at the request body.
    hold("ld-set-player-status");
    answer("ld-set-player-status",
           resultAnswer({}, userErrorForCodeUnderlyingError(LDErrorCode::CommunicationsFailure)));
    int notices = 0;
    auto watch = SysNotificationCenter::defaultCenter().addObserver(LDPlayerDidChangeNotificationName, player.get(),
                                                                    [&](const SysNotification&) { ++notices; });
    LDErrorRecord outcome;
    player->setStatusWithCompletionHandler("new", outcome.handler());
    EXPECT_EQ(player->status(), "new") << "shown at once";
    // Two requests are expected by now, the sign-in's and the status's; only then is there a body
    // to look at.
    ASSERT_TRUE(seen(2));
    EXPECT_EQ(bodyOf(requestsFor("ld-set-player-status")[0])["player-status"], SysValue("new"));
    release("ld-set-player-status");
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome.calls == 1; }));
    EXPECT_EQ(outcome.code(), static_cast<std::int64_t>(LDErrorCode::CommunicationsFailure));
    EXPECT_EQ(player->status(), "old");
    // Change notices are delayed on SysClock, so the clock has to be moved on by hand before one
    // can come. The count is checked with >= because showing "new" and going back to "old" may be
    // announced together or apart.
    SysClock::advance(SysSeconds(0.2));
    EXPECT_TRUE(LDRunMainUntil([&] { return notices >= 1; }));
}

TEST_F(LDLocalPlayerSocialTest, AnAddressThatNeedsThePasswordGoesAgainOnlyOnceItIsGiven) {
    auto player = signIn(playerRecord("G:1", "ada"));
    // Counts the requests across both calls below. Values 0 and 1 get the password error and value
    // 2 succeeds: the first call uses up one failure, the second call the other, and its repeat
    // after the password gets through. The counter is shared so that copies of the lambda count
    // together.
    auto answered = std::make_shared<std::atomic<int>>(0);
    answer("ld-add-email", [answered](const SysDictionary&) {
        if ((*answered)++ < 2) // status 5000: the service wants the password again
            return resultAnswer({}, userErrorForServerError(serverErrorForCodeWithUserInfo(5000, std::nullopt)));
        return resultAnswer({});
    });

    // No question handler is set yet, so the password error ends the call as Cancelled and the
    // address is not sent again.
    LDErrorRecord unasked;
    player->addEmailWithCompletionHandler("ada@example.org", unasked.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return unasked.calls == 1; }));
    EXPECT_EQ(unasked.code(), static_cast<std::int64_t>(LDErrorCode::Cancelled))
        << "with nobody to ask, the password is not given";
    EXPECT_EQ(requestsFor("ld-add-email").size(), 1u);

    std::vector<LDSignInQuestion> asked;
    // Returning true takes the question on. The call then stays open until
    // finishAuthenticationWithError() reports how the sign-in went.
    LDSignInQuestions::setCurrent({[&asked](LDSignInQuestion question) {
        asked.push_back(question);
        return true;
    }});
    LDErrorRecord given;
    player->addEmailWithCompletionHandler("ada@example.org", given.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return !asked.empty(); }));
    EXPECT_EQ(asked, std::vector<LDSignInQuestion>{LDSignInQuestion::LoginForCurrentAccount});
    EXPECT_EQ(given.calls, 0);
    player->finishAuthenticationWithError(nullptr); // the password was accepted
    ASSERT_TRUE(LDRunMainUntil([&] { return given.calls == 1; }));
    // The handler refers to the local `asked` and the current questions are shared state, so it is
    // taken out before the test ends.
    LDSignInQuestions::setCurrent({});
    EXPECT_EQ(given.error, nullptr);
    auto sent = requestsFor("ld-add-email");
    // One request from the cancelled call and two from this one; the last must carry the same
    // address again.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(bodyOf(sent[2])["email"], SysValue("ada@example.org"));
}

// An empty answer gives the handler neither list and no error. With one recommendation, two loads
// follow each other: the recommendations, then the profiles of the recommended players.
TEST_F(LDLocalPlayerSocialTest, NoRecommendationIsNoError) {
    auto player = signIn(playerRecord("G:1", "ada"));
    answer("ld-get-friend-recommendations", resultAnswer(SysArray{}));
    int calls = 0;
    player->loadFriendRecommendationsWithCompletionHandler(
        [&](const auto& players, const auto& records, const Ref<SysError>& error) {
            ++calls;
            EXPECT_FALSE(players);
            EXPECT_FALSE(records);
            EXPECT_EQ(error, nullptr);
        });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));

    // The recommendation is given only an identifier, so the alias "dan" checked below can come
    // only from the profile answer.
    auto recommended = LDFriendRecommendationInternal::internalRepresentation();
    recommended->playerID = "G:4";
    answer("ld-get-friend-recommendations", resultAnswer(SysArray{SysValue(recommended)}));
    answer("ld-get-profile-info", resultAnswer(SysArray{SysValue(playerRecord("G:4", "dan"))}));
    player->loadFriendRecommendationsWithCompletionHandler(
        [&](const auto& players, const auto& records, const Ref<SysError>& error) {
            ++calls;
            ASSERT_TRUE(players && records);
            EXPECT_EQ(players->at(0)->alias(), "dan");
            EXPECT_EQ(records->at(0)->playerID, "G:4");
            EXPECT_EQ(error, nullptr);
        });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 2; }));
    EXPECT_EQ(bodyOf(requestsFor("ld-get-profile-info").back())["profilePieces"], SysValue(3u));
}

TEST_F(LDLocalPlayerSocialTest, FriendRequestsAreKeptFoundAndForgotten) {
    auto player = signIn(playerRecord("G:1", "ada"));
    SysArray records;
    // G:2 sends twice, so that lookup and removal have to choose between two requests from one
    // player.
    for (const char* sender : {"G:2", "G:3", "G:2"}) {
        auto record = LDFriendRequestInternal::internalRepresentation();
        record->playerID = sender;
        record->message = std::string("from ") + sender;
        records.emplace_back(record);
    }
    answer("ld-get-incoming-friend-requests", resultAnswer(records));
    int calls = 0;
    player->loadFriendRequests([&](const auto& requests, const Ref<SysError>&) {
        ++calls;
        ASSERT_TRUE(requests);
        EXPECT_EQ(requests->size(), 3u);
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
    // With two matches the lookup returns the earlier one, which is the front of the list.
    auto first = player->friendRequestForPlayerID("G:2");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, player->friendRequests()->front());
    EXPECT_EQ(first->status(), 0);
    player->removeFriendRequestForPlayerID("G:2");
    EXPECT_EQ(player->friendRequests()->size(), 2u) << "only the first from that player goes";
    // An identifier that no request has leaves the list as it is.
    player->removeFriendRequestForPlayerID("G:9");
    EXPECT_EQ(player->friendRequests()->size(), 2u);

    answer("ld-get-incoming-friend-requests", resultAnswer({}, userErrorForCodeUnderlyingError(LDErrorCode::Unknown)));
    // The handler may be null. The failure then shows only in friendRequests(), which turns from
    // two entries to no list at all, not to an empty one.
    player->loadFriendRequests(nullptr);
    ASSERT_TRUE(LDRunMainUntil([&] { return !player->friendRequests(); })) << "a failed load clears the list";
}

// Whether another player is a friend is answered from the local player's list, so the sign-in
// comes before the isFriend() checks. Bob is in the list from the record; Eve joins through
// addPlayerAsFriend().
TEST_F(LDLocalPlayerSocialTest, TheLocalPlayersFriendsAreKeptAsASet) {
    auto record = playerRecord("G:1", "ada");
    record->friends = std::vector<std::string>{"G:2"};
    auto player = signIn(record);
    auto bob = make<LDPlayer>(playerRecord("G:2", "bob"));
    auto eve = make<LDPlayer>(playerRecord("G:3", "eve"));
    EXPECT_TRUE(bob->isFriend());
    EXPECT_FALSE(eve->isFriend());
    EXPECT_EQ(bob->detailPieces(), 3u);
    EXPECT_EQ(player->detailPieces(), 31u);
    player->addPlayerAsFriend(eve);
    // The second call must change nothing: the list ends as G:2, G:3, with G:3 once.
    player->addPlayerAsFriend(eve);
    EXPECT_TRUE(eve->isFriend());
    EXPECT_EQ(player->friends(), (std::vector<std::string>{"G:2", "G:3"}));
    EXPECT_FALSE(player->isFriend());
}

// Asking for 31 (1+2+4+8+16) sends 15, that is 31 without 16. The answered record then supplies
// the player's alias.
TEST_F(LDLocalPlayerSocialTest, TheLocalProfileLoadDropsPiece16) {
    auto player = signIn(playerRecord("G:1", "ada"));
    answer("ld-get-profile-info", resultAnswer(SysArray{SysValue(playerRecord("G:1", "ada2"))}));
    LDErrorRecord outcome;
    player->loadProfilePiecesWithCompletionHandler(31, outcome.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome.calls == 1; }));
    EXPECT_EQ(bodyOf(requestsFor("ld-get-profile-info").back())["profilePieces"], SysValue(15u));
    EXPECT_EQ(player->alias(), "ada2");
}

TEST_F(LDLocalPlayerSocialTest, GameRecommendationsNeedAStoreAccount) {
    auto player = signIn(playerRecord("G:1", "ada"));
    int calls = 0;
    player->loadGameRecommendationsWithCompletionHandler([&](const auto& recommendations, const Ref<SysError>& error) {
        ++calls;
        EXPECT_FALSE(recommendations);
        EXPECT_EQ(error, nullptr);
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
    // The handler has already run; the extra turns of the loop give a request sent late the time
    // to show up before the list is checked for being empty.
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(requestsFor("ld-get-game-recommendations").empty());
}

} // namespace
} // namespace ludora
