// Recent matches: the service notes who met whom when a real-time match forms by matchmaking or by an accepted
// invitation, and when a turn-based match takes a further player; each player then finds the others, newest
// first, narrowed by player, game, time and count.

#include "ArenetThreePlayers.h"

#include "arenet/ArenetCall.h"
#include "arenet/ArenetRecentMatches.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ludora::arenet::test {
namespace {

// Drives a running test service through its requests and compares the histories it answers with
// expected lists. Ann and Bob each have two clients, one in the tiles game and one in cards, so
// records can differ by game while the players stay the same. Each fixture helper brings about one
// kind of meeting; the tests chain them, and the order of the calls matters because the lists are
// compared newest first. The last two tests work on the database directly, for the limit on kept
// records and for the schema upgrade.
constexpr const char* cards = "org.example.cards";

/// One recent match as the answer gives it.
struct Met {
    std::string player;
    std::string game;
    double date = 0;
    // Leaves the date out, because the service stamps it and an expected list cannot know it.
    // Tests that care about the time read the date on its own.
    bool operator==(const Met& other) const { return player == other.player && game == other.game; }
};

// GoogleTest finds this operator and uses it to print both lists when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Met& met) {
    return out << met.player << " in " << met.game;
}

class ArenetRecentMatchesTest : public ArenetThreePlayersTest {
protected:
    // The device names are set before the base set-up and the sign-ins below. The cards clients
    // reuse the names of the tiles clients, so each player has one phone with two games on it. The
    // cards game is loaded before its clients sign in.
    void SetUp() override {
        ann.device = "ann-phone";
        bob.device = "bob-phone";
        carl.device = "carl-phone";
        annCards.device = "ann-phone";
        bobCards.device = "bob-phone";
        ArenetThreePlayersTest::SetUp();
        service.loadGame(std::string(R"({"bundle-id": ")") + cards + R"(", "name": "Cards"})");
        signIn(annCards, "ann@example.org");
        signIn(bobCards, "bob@example.org");
    }

    // Minimum and maximum are both two, so the second search with this body completes a match and
    // nobody is left waiting for a third player.
    static SysDictionary search() {
        return {{"bucket-id", 0},
                {"min-peers", 2},
                {"max-peers", 2},
                {"client-data", SysDictionary{{"conn-blob", SysData::fromString("blob")}}}};
    }

    /// Ann and Bob meet by matchmaking.
    void autoMatchAnnAndBob() {
        // The order is fixed: the first search has no partner and gets a waiting identifier, the
        // second finds it and is answered with the match.
        ASSERT_TRUE(ann.call("ld-request-match", search())["waiting"].string());
        ASSERT_TRUE(bob.call("ld-request-match", search()).result()["matches"]) << "the match forms";
    }

    /// `from` invites `to` (a player identifier), and `to`'s game accepts.
    void inviteAndAccept(ArenetTestDevice& from, ArenetTestDevice& to, const std::string& toID) {
        auto sent =
            from.call("ld-invitation-initiate", SysDictionary{{"peers", SysArray{SysDictionary{{"raw-id", toID}}}},
                                                              {"self-blob", SysData::fromString("blob")},
                                                              {"self-nat-ip", SysData::fromString("\x0a\0\0\1")}});
        ASSERT_EQ(sent.status(), 0);
        // The inviter fetches the session token after the invitation is sent; the invited side
        // must present that same token to accept.
        auto token = from.call("ld-get-invite-session-token").result();
        ASSERT_TRUE(token.data());
        SysDictionary acceptance{{"session-token", token},
                                 {"self-blob", SysData::fromString("blob")},
                                 {"self-nat-ip", SysData::fromString("\x0a\0\0\2")}};
        ASSERT_EQ(to.call("ld-invitation-accept", acceptance).status(), 0);
        // The game accepting again, after a reconnection, meets nobody new.
        ASSERT_EQ(to.call("ld-invitation-accept", acceptance).status(), 0);
    }

    /// `first` starts a two-seat turn-based match and moves; `second`'s search takes the open seat.
    static void turnBasedMatch(ArenetTestDevice& first, ArenetTestDevice& second) {
        // Both players send this same body. The first call opens a session with a free seat, the
        // second is placed into it, which the session identifiers prove at the end.
        SysDictionary create{{"bucket-id", 0u}, {"min-players", 2}, {"max-players", 2}};
        auto created = first.call("ld-tb-create-session", create);
        ASSERT_EQ(created.status(), 0);
        std::string session = *created.result()["session-id"]->string();
        // Counted rather than taken as zero, since the players may have met before. In the first
        // test Bob already has one tiles record here, so the count must be one before and one
        // after his move.
        std::size_t before = recent(first).size();
        ASSERT_EQ(first
                      .call("ld-tb-turn", SysDictionary{{"session-id", session},
                                                        {"current-turn-number", 0},
                                                        {"next-turn-on-slot", 1},
                                                        {"game-state", SysData::fromString("A1")},
                                                        {"players", SysArray{}}})
                      .status(),
                  0);
        EXPECT_EQ(recent(first).size(), before) << "nobody is met before the second player is in";
        auto joined = second.call("ld-tb-create-session", create);
        ASSERT_EQ(*joined.result()["session-id"]->string(), session) << "the second search takes the open seat";
    }

    // Gives back the raw reply, so that refused requests can be examined too; recent() is for
    // requests that must succeed.
    static ArenetReply ask(ArenetTestDevice& device, SysDictionary body) {
        return device.call("ld-get-recently-matched", body);
    }
    // Keeps the order of the answer, so comparing the vectors also checks newest first. The
    // default count of 100 is far above what the tests that use it create, so nothing is cut off.
    static std::vector<Met> recent(ArenetTestDevice& device, SysDictionary body = {{"count", 100}}) {
        auto reply = ask(device, std::move(body));
        // A non-fatal check, as GoogleTest's ASSERT macros need a function returning void. After a
        // failure the caller goes on with whatever records there are, or with an empty list.
        EXPECT_EQ(reply.status(), 0) << SysDescribe(reply.answer);
        std::vector<Met> met;
        if (const SysArray* records = reply.result().array())
            for (const SysValue& record : *records)
                met.push_back({*record["playerID"]->string(), *(*record["game"])["bundleIdentifier"]->string(),
                               record["date"]->date()->secondsSince1970});
        return met;
    }
    static SysDictionary game(const std::string& bundle) { return {{"bundle-id", bundle}, {"bundle-version", "2.0"}}; }

    std::int64_t accountOf(const std::string& playerID) {
        return ArenetAccounts::byPlayerID(service.service().database(), playerID)->id;
    }

    // The base class is constructed before these members, so the service's port and fingerprint
    // can be read here. The third argument puts these clients in the cards game.
    ArenetTestDevice annCards{service.port(), service.fingerprint(), cards};
    ArenetTestDevice bobCards{service.port(), service.fingerprint(), cards};
};

TEST_F(ArenetRecentMatchesTest, EachWayOfMeetingIsNotedForBothPlayers) {
    double before = SysDate::now().secondsSince1970;
    autoMatchAnnAndBob();
    EXPECT_EQ(recent(ann), (std::vector<Met>{{bobID, "org.example.tiles"}}));
    EXPECT_EQ(recent(bob), (std::vector<Met>{{annID, "org.example.tiles"}}));
    EXPECT_TRUE(recent(carl).empty());
    double date = recent(ann).front().date;
    // One second of slack on either side keeps rounding of the stored time from failing the test.
    EXPECT_GE(date, before - 1);
    EXPECT_LE(date, SysDate::now().secondsSince1970 + 1);

    inviteAndAccept(carl, ann, annID);
    // Exactly one record, although Ann's game accepted twice in the helper.
    EXPECT_EQ(recent(carl), (std::vector<Met>{{annID, "org.example.tiles"}}));
    EXPECT_EQ(recent(ann).front(), (Met{carlID, "org.example.tiles"})) << "newest first";

    // The same two players meet again in another game. That adds a record beside the older one and
    // does not replace it.
    turnBasedMatch(bobCards, annCards);
    EXPECT_EQ(recent(bob), (std::vector<Met>{{annID, cards}, {annID, "org.example.tiles"}}))
        << "a record for each game and moment";
    EXPECT_EQ(recent(ann),
              (std::vector<Met>{{bobID, cards}, {carlID, "org.example.tiles"}, {bobID, "org.example.tiles"}}));
}

TEST_F(ArenetRecentMatchesTest, AnswersNarrowByPlayerGameTimeAndCount) {
    autoMatchAnnAndBob();
    inviteAndAccept(ann, carl, carlID);
    turnBasedMatch(annCards, bobCards);
    double last = recent(ann).front().date;
    // The request takes since-time as whole milliseconds, while the answer's date is read in
    // seconds: 1000.25 becomes 1000250. The cast cuts downwards, so the bound does not pass the
    // newest match.
    auto milliseconds = [](double seconds) {
        return static_cast<std::int64_t>(seconds * 1000);
    };

    // Ann's history is now Bob in cards, Carl in tiles, Bob in tiles. Filters combine, so Carl
    // with cards leaves nothing although each matches alone. A count of zero, an unplayed game and
    // the caller's own identifier are valid requests with an empty answer, since recent() also
    // expects status 0.
    const struct {
        const char* name;
        SysDictionary body;
        std::vector<Met> expected;
    } cases[] = {
        {"with one player",
         {{"count", 100}, {"other-player-id", bobID}},
         {{bobID, cards}, {bobID, "org.example.tiles"}}},
        {"in one game",
         {{"count", 100}, {"game", game("org.example.tiles")}},
         {{carlID, "org.example.tiles"}, {bobID, "org.example.tiles"}}},
        {"both", {{"count", 100}, {"other-player-id", carlID}, {"game", game(cards)}}, {}},
        {"a game nobody played", {{"count", 100}, {"game", game("org.example.none")}}, {}},
        {"since the last", {{"count", 100}, {"since-time", milliseconds(last)}}, {{bobID, cards}}},
        {"since later", {{"count", 100}, {"since-time", milliseconds(last) + 1000}}, {}},
        {"the newest two", {{"count", 2}}, {{bobID, cards}, {carlID, "org.example.tiles"}}},
        {"none asked", {{"count", 0}}, {}},
        {"oneself", {{"count", 100}, {"other-player-id", annID}}, {}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(recent(ann, test.body), test.expected) << test.name;

    // The game record is built as the other game answers build one, with the version asked for.
    auto reply = ask(ann, {{"count", 1}, {"game", game(cards)}});
    const SysValue& record = *(*reply.result().array())[0]["game"];
    EXPECT_EQ(*record["name"]->string(), "Cards");
    EXPECT_EQ(*record["bundleVersion"]->string(), "2.0");
}

TEST_F(ArenetRecentMatchesTest, ForgettingAGameForgetsOnlyTheCallersMatchesOfIt) {
    autoMatchAnnAndBob();
    turnBasedMatch(annCards, bobCards);
    // Sent by Ann's tiles client. Each player has records of their own, so removing hers leaves
    // Bob's record of the same match in place.
    ASSERT_EQ(ann.call("ld-remove-game", SysDictionary{{"game", game("org.example.tiles")}}).status(), 0);
    EXPECT_EQ(recent(ann), (std::vector<Met>{{bobID, cards}})) << "the other game's match stays";
    EXPECT_EQ(recent(bob), (std::vector<Met>{{annID, cards}, {annID, "org.example.tiles"}})) << "Bob's own history";
}

TEST_F(ArenetRecentMatchesTest, BadRequestsAreRefused) {
    // The count is required and must be a whole number; zero passes in the narrowing test, while
    // -1 and 2.5 fail here. Text is not converted to a number, nor a number to an identifier. A
    // well-formed but unknown player has its own status.
    const struct {
        const char* name;
        SysDictionary body;
        int status;
    } cases[] = {
        {"no count", {}, ArenetStatus::InvalidParameter},
        {"a negative count", {{"count", -1}}, ArenetStatus::InvalidParameter},
        {"a count that is text", {{"count", "5"}}, ArenetStatus::InvalidParameter},
        {"a count with a fraction", {{"count", 2.5}}, ArenetStatus::InvalidParameter},
        {"a since-time that is text", {{"count", 5}, {"since-time", "yesterday"}}, ArenetStatus::InvalidParameter},
        {"a player identifier that is a number",
         {{"count", 5}, {"other-player-id", 7}},
         ArenetStatus::InvalidParameter},
        {"an unknown player", {{"count", 5}, {"other-player-id", "G:0"}}, ArenetStatus::InvalidPlayer},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ask(ann, test.body).status(), test.status) << test.name;
}

TEST_F(ArenetRecentMatchesTest, APlayerKeepsOnlyItsNewestMatches) {
    ArenetDatabase& database = service.service().database();
    std::int64_t a = accountOf(annID), b = accountOf(bobID), c = accountOf(carlID);
    {
        // The lock is held across the whole transaction and released at the end of this block,
        // before kept() takes it again.
        std::lock_guard guard(database.lock());
        database.transaction([&] {
            // Five more than the limit, dated 1000 upwards. Ann is listed twice on purpose: the
            // repeat must neither make her meet herself nor give her a second record of Bob.
            for (int i = 0; i < ArenetRecentMatches::MostKept + 5; ++i)
                ArenetRecentMatches::note(database, "org.example.tiles", {a, b, a}, 1000 + i);
            ArenetRecentMatches::note(database, cards, {c}, 5000);
            ArenetRecentMatches::note(database, cards, {a, c}, 5000);
        });
    }
    auto kept = [&](std::int64_t account) {
        std::lock_guard guard(database.lock());
        // The count must stay above MostKept, or a history that was not trimmed would go
        // unnoticed.
        return ArenetRecentMatches::of(database, account, {.count = 1000});
    };
    auto anns = kept(a);
    ASSERT_EQ(anns.size(), static_cast<std::size_t>(ArenetRecentMatches::MostKept));
    EXPECT_EQ(anns.front().other, c);
    // Ann was given MostKept + 5 matches with Bob and one with Carl, six too many. Those dated
    // 1000 to 1005 go, which leaves 1006 as the oldest.
    EXPECT_EQ(anns.back().date, 1000 + 6) << "the oldest went";
    EXPECT_EQ(kept(b).size(), static_cast<std::size_t>(ArenetRecentMatches::MostKept));
    EXPECT_EQ(kept(c).size(), 1u) << "a match of one player alone meets nobody";
}

TEST(ArenetRecentMatchesSchema, ADatabaseOfTheEarlierSchemaGainsTheTable) {
    // Declared first and so destroyed last, after the database in it has been closed.
    ludora::test::TemporaryFolder folder;
    auto path = folder.path() / "arenet.sqlite";
    {
        // Opening creates the current schema; dropping the table and lowering the version by one
        // then imitates an older file. The block closes the database so that the next opening has
        // to upgrade it.
        ArenetDatabase database(path);
        database.execute("DROP TABLE recent_matches");
        database.execute("PRAGMA user_version = " + std::to_string(ArenetDatabase::currentVersion() - 1));
    }
    ArenetDatabase database(path);
    // The query can only run if the table is back; no match was noted, so it finds nothing.
    EXPECT_TRUE(ArenetRecentMatches::of(database, 1, {.count = 10}).empty());
    auto version = database.prepare("PRAGMA user_version");
    ASSERT_TRUE(version.step());
    EXPECT_EQ(version.integer(0), ArenetDatabase::currentVersion());
}

} // namespace
} // namespace ludora::arenet::test
