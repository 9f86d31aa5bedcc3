// Game descriptions, game records and achievements.

#include "ArenetTestService.h"

#include "arenet/ArenetGame.h"

#include "ludora/host/base/SysPropertyList.h"

#include <gtest/gtest.h>

namespace ludora::arenet::test {
namespace {

// Covers games from their JSON description to what a signed-in device sees of them. The first
// tests work on ArenetGame and ArenetLeaderboard directly, without a service: refusals, a round
// trip and score formatting. The fixture tests start a service, load the tiles game, sign in one
// player and send requests as that player's device. State builds up within a test, such as a score
// that must outlive a reload or progress that must not fall, so the order of the calls counts.
TEST(ArenetGameDescriptionTest, ABadDescriptionIsRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Every text here is well-formed JSON, so the refusal has to come from the description's own
    // rules. List positions in the expected faults count from 0: "leaderboards[1].title" is the
    // second board.
    const Case cases[] = {
        {R"([])", "the description: must be an object"},
        {R"({"name": "X"})", "bundle-id: is missing"},
        {R"({"bundle-id": "a b", "name": "X"})", "bundle-id: may hold"},
        {R"({"bundle-id": "a", "name": ""})", "name: must be a text"},
        {R"({"bundle-id": "a", "name": "X", "leaderboards": {}})", "leaderboards: must be a list"},
        {R"({"bundle-id": "a", "name": "X", "leaderboards": [{"id": "c", "title": "C"}, {"id": "d"}]})",
         "leaderboards[1].title: is missing"},
        {R"({"bundle-id": "a", "name": "X", "leaderboards": [{"id": "c", "title": "C", "order": "up"}]})",
         "leaderboards[0].order:"},
        {R"({"bundle-id": "a", "name": "X", "leaderboards": [{"id": "c", "title": "C", "format": "roman"}]})",
         "leaderboards[0].format:"},
        {R"({"bundle-id": "a", "name": "X", "leaderboards": [{"id": "c", "title": "C", "aggregate": 1}]})",
         "leaderboards[0].aggregate: must be true or false"},
        {R"({"bundle-id": "a", "name": "X", "leaderboards": [{"id": "c", "title": "C"}, {"id": "c", "title": "D"}]})",
         "leaderboards[1].id: \"c\" is used twice"},
        {R"({"bundle-id": "a", "name": "X", "leaderboards": [{"id": "c", "title": "C", "aggregate": true},
             {"id": "d", "title": "D", "aggregate": true, "order": "low-to-high"}]})",
         "leaderboards[1].order: every aggregate"},
        {R"({"bundle-id": "a", "name": "X", "default-leaderboard": "z"})", "default-leaderboard: names no"},
        {R"({"bundle-id": "a", "name": "X", "achievements": [{"id": "w", "title": "W", "points": -1}]})",
         "achievements[0].points: must be a whole number"},
        {R"({"bundle-id": "a", "name": "X", "achievements": [{"id": "w", "title": "W", "hidden": "yes"}]})",
         "achievements[0].hidden:"},
    };
    for (const Case& c : cases) {
        std::string fault;
        auto value = SysJSON::parse(c.json);
        // Stops at a typing mistake in the table, since the value is dereferenced on the next
        // line.
        ASSERT_TRUE(value) << c.json;
        EXPECT_FALSE(ArenetGame::fromValue(*value, &fault)) << c.json;
        // rfind with position 0 matches at the start alone, so the fault must begin with the
        // field's path while its ending stays free.
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    }
    std::string fault;
    auto good = ArenetGame::fromValue(*SysJSON::parse(tilesGameJSON()), &fault);
    ASSERT_TRUE(good) << fault;
    // What is stored reads back the same.
    auto again = ArenetGame::fromValue(good->toValue(), &fault);
    ASSERT_TRUE(again);
    // Comparing the two values, and not the source text, allows toValue to differ from the JSON
    // that was loaded.
    EXPECT_EQ(again->toValue(), good->toValue());
}

TEST(ArenetGameDescriptionTest, ValuesAreFormattedAsTheBoardSays) {
    struct Case {
        ArenetScoreFormat format;
        std::int64_t value;
        const char* text;
    };
    // The stored value is a whole number and the format places the point: 123456 with two decimals
    // is 1,234.56. Seconds split as 3725 = 1 hour, 2 minutes, 5 seconds; 6543 hundredths are 65.43
    // seconds, so 1:05.43. INT64_MIN has no positive counterpart in 64 bits, so a formatter that
    // merely negates it would overflow, and -5 with one decimal must keep its sign although the
    // whole part is 0.
    const Case cases[] = {
        {ArenetScoreFormat::Integer, 1234567, "1,234,567"},
        {ArenetScoreFormat::Integer, -1000, "-1,000"},
        {ArenetScoreFormat::Integer, INT64_MIN, "-9,223,372,036,854,775,808"},
        {ArenetScoreFormat::Fixed2, 123456, "1,234.56"},
        {ArenetScoreFormat::Fixed1, -5, "-0.5"},
        {ArenetScoreFormat::Fixed3, 7, "0.007"},
        {ArenetScoreFormat::Seconds, 3725, "1:02:05"},
        {ArenetScoreFormat::Seconds, 65, "1:05"},
        {ArenetScoreFormat::Centiseconds, 6543, "1:05.43"},
    };
    for (const Case& c : cases) {
        ArenetLeaderboard board;
        board.format = c.format;
        EXPECT_EQ(board.formatValue(c.value), c.text);
    }
}

// Gives each test a fresh service with the tiles game loaded and Ann signed in on one device.
class ArenetGameRecordTest : public testing::Test {
protected:
    void SetUp() override {
        service.loadGame(tilesGameJSON());
        service.addAccount("ann@example.org", "a", "Ann");
        ann.signIn("ann@example.org", "a");
    }

    // Asks the service anew on each call, so a test sees the stored progress and not a copy. A
    // reply without a list counts as an empty one, which lets the test go on to its own checks
    // after a failed status.
    SysArray achievements() {
        auto reply = ann.call("ld-get-player-achievements",
                              SysDictionary{{"game", SysDictionary{{"bundle-id", "org.example.tiles"}}}});
        EXPECT_EQ(reply.status(), 0);
        return reply.result().array() ? *reply.result().array() : SysArray();
    }

    ArenetReply report(const SysValue& body) { return ann.call("ld-submit-achievement", body); }

    // Must stay above the device: members are built in the order they are declared, and ann takes
    // its port and fingerprint from the service. They are destroyed in reverse, so the device goes
    // first.
    ArenetTestService service;
    ArenetTestDevice ann{service.port(), service.fingerprint()};
};

TEST_F(ArenetGameRecordTest, MetadataAnswersOneRecordPerDescriptorInOrder) {
    auto reply =
        ann.call("ld-get-game-metadata",
                 SysDictionary{
                     {"game", SysArray{SysDictionary{{"bundle-id", "org.example.none"}},
                                       SysDictionary{{"bundle-id", "org.example.tiles"}, {"bundle-version", "2.0"}}}}});
    // Two descriptors were sent, one of them for a game that was never loaded. It still takes its
    // place in the list, so a caller can match answers to questions by position.
    ASSERT_EQ(reply.result().array()->size(), 2u);
    const SysValue& unknown = reply.result().array()->at(0);
    const SysValue& tiles = reply.result().array()->at(1);
    EXPECT_EQ(*unknown["bundleIdentifier"]->string(), "org.example.none");
    EXPECT_FALSE(unknown["valid"]->boolValue());
    EXPECT_EQ(*tiles["name"]->string(), "Tiles");
    EXPECT_EQ(*tiles["bundleVersion"]->string(), "2.0");
    EXPECT_TRUE(tiles["valid"]->boolValue());
}

TEST_F(ArenetGameRecordTest, AGameLoadedWhileServingIsSeenAtOnce) {
    // The name that the service now gives for a bundle, or an empty text when the record has none,
    // as for a game not loaded yet.
    auto name = [&](const char* bundle) {
        auto reply =
            ann.call("ld-get-game-metadata", SysDictionary{{"game", SysArray{SysDictionary{{"bundle-id", bundle}}}}});
        const SysValue* text = reply.result().array()->at(0)["name"];
        return text ? *text->string() : std::string();
    };
    // Recorded before the game is loaded again, so that the last check can tell whether a reload
    // keeps scores.
    ann.call("ld-submit-score", SysDictionary{{"score-value", 5}, {"category", "classic"}});
    EXPECT_EQ(name("org.example.tiles"), "Tiles");
    EXPECT_EQ(name("org.example.dice"), "");
    service.loadGame(R"({"bundle-id": "org.example.dice", "name": "Dice"})");
    EXPECT_EQ(name("org.example.dice"), "Dice");
    std::string renamed = tilesGameJSON();
    // Seven characters are "Tiles" with its two quotes. The quoted name must occur in the
    // description, because replace throws when find has found nothing.
    renamed.replace(renamed.find("\"Tiles\""), 7, "\"Tiles 2\"");
    service.loadGame(renamed);
    EXPECT_EQ(name("org.example.tiles"), "Tiles 2");
    auto board =
        ann.call("ld-get-leaderboard",
                 SysDictionary{{"game", SysDictionary{{"bundle-id", "org.example.tiles"}}}, {"category", "classic"}});
    // The score from before the rename is still there: loading a description again replaces the
    // description and not the players' results.
    EXPECT_EQ(board["localScore"]["value"]->int64Value(), 5);
}

TEST_F(ArenetGameRecordTest, AchievementsProgressAndResetAndHiddenOnesStayInTheDescriptions) {
    EXPECT_TRUE(achievements().empty());
    ASSERT_EQ(
        report(SysDictionary{{"achievement-id", "first-win"}, {"is-hidden", false}, {"achievement-pct", 40}}).status(),
        0);
    // Guards the index below; the list was empty before the first report.
    ASSERT_EQ(achievements().size(), 1u);
    EXPECT_EQ(achievements()[0]["percentComplete"]->doubleValue(), 40);
    report(SysDictionary{{"achievement-id", "first-win"}, {"is-hidden", false}, {"achievement-pct", 100}});
    report(SysDictionary{{"achievement-id", "first-win"}, {"is-hidden", false}, {"achievement-pct", 20}});
    // After 40, 100 and then 20, the stored value is the highest.
    EXPECT_EQ(achievements()[0]["percentComplete"]->doubleValue(), 100); // progress never goes back
    // A negative percentage is no progress: nothing recorded, and no failure.
    EXPECT_EQ(report(SysDictionary{{"achievement-id", "marathon"}, {"achievement-pct", INT32_MIN}}).status(), 0);
    // The marathon report left no entry behind, so first-win is still the one achievement in the
    // list.
    EXPECT_EQ(achievements().size(), 1u);
    EXPECT_EQ(report(SysDictionary()).status(), 5035); // no identifier
    // An identifier that the game does not describe is refused with the same status as a missing
    // one.
    EXPECT_EQ(report(SysDictionary{{"achievement-id", "nope"}, {"achievement-pct", 5}}).status(), 5035);

    auto descriptions = ann.call("ld-get-game-achievements",
                                 SysDictionary{{"game", SysDictionary{{"bundle-id", "org.example.tiles"}}}});
    // All three descriptions come back whatever the player has reached, and the hidden one is
    // marked and not left out. It is the client that can decide how to show it.
    ASSERT_EQ(descriptions.result().array()->size(), 3u);
    EXPECT_EQ(*descriptions.result().array()->at(1)["identifier"]->string(), "secret");
    EXPECT_TRUE(descriptions.result().array()->at(1)["hidden"]->boolValue());

    auto record =
        ann.call("ld-get-games-played",
                 SysDictionary{{"games-played", SysArray{SysDictionary{{"bundle-id", "org.example.tiles"}}}}});
    // The record counts first-win, which reached 100, with its 10 points. Marathon adds nothing,
    // as its report recorded no progress.
    EXPECT_EQ(record.result().array()->at(0)["achievements"]->int64Value(), 1);
    EXPECT_EQ(record.result().array()->at(0)["achievementPoints"]->int64Value(), 10);

    ASSERT_EQ(ann.call("ld-reset-achievements", SysDictionary()).status(), 0);
    // The reset empties the player's progress, which brings the list back to where the test began.
    EXPECT_TRUE(achievements().empty());
}

} // namespace
} // namespace ludora::arenet::test
