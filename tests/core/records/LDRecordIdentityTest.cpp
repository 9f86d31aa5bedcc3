/*
 * Pins what makes two records the same and what they look like as dictionaries and as text.
 * Equality rests on a few identifying fields: a bundle identifier, a session, or a session with an
 * order. Records lacking those fields are equal to nothing, and the hash follows the same fields
 * so that equal records hash alike. The dictionary and description tests fix exact keys and
 * spacing, so a change in wording or in the treatment of absent fields shows here.
 */
#include "ludora/core/records/LDAchievementInternal.h"
#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDLeaderboardInternal.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/core/records/LDScoreInternal.h"
#include "ludora/core/records/LDTopGameInternal.h"
#include "ludora/core/records/LDTurnBasedMatchInternal.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

// The name can vary while the bundle stays the same, which lets a test show that the name plays no
// part in equality.
Ref<LDGameInternal> gameWith(std::optional<std::string> bundle, std::string name = "A Game") {
    auto game = LDGameInternal::internalRepresentation();
    game->bundleIdentifier = std::move(bundle);
    game->name = std::move(name);
    return game;
}

} // namespace

TEST(LDRecordIdentity, GamesAreTheirBundleIdentifier) {
    auto first = gameWith("com.example.a", "One");
    auto second = gameWith("com.example.a", "Two");
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_EQ(first->hash(), second->hash());
    EXPECT_FALSE(first->isEqual(*gameWith("com.example.b")));
    // Equality is not reflexive here: without an identifier a game differs even from itself, so
    // code that searches for a record by isEqual will not find such a game.
    auto anonymous = gameWith(std::nullopt);
    EXPECT_FALSE(anonymous->isEqual(*anonymous)) << "a game without identifier equals nothing";
    EXPECT_FALSE(first->isEqual(*LDScoreInternal::internalRepresentation()));
    // Comparing wrapped values goes through the records' own equality, since these are two
    // separate objects with different names.
    EXPECT_TRUE(SysValue(first) == SysValue(second));
}

TEST(LDRecordIdentity, GameDescriptorEndsAtTheFirstGap) {
    struct Case {
        std::optional<std::string> version;
        std::optional<std::int64_t> tolv;
        std::optional<std::int64_t> external;
        std::vector<std::string> keys;
    };
    // The second row has an external version but no tolvID, and both keys go missing. In the third
    // row the missing bundle version drops everything after the identifier, although 55 and 66 are
    // set.
    const Case cases[] = {
        {"1.0", 55, 66, {"bundle-id", "bundle-version", "external-version", "tolv-id"}},
        {"1.0", std::nullopt, 66, {"bundle-id", "bundle-version"}},
        {std::nullopt, 55, 66, {"bundle-id"}},
    };
    for (const Case& c : cases) {
        auto game = gameWith("com.example.a");
        game->bundleVersion = c.version;
        game->tolvID = c.tolv;
        game->externalVersion = c.external;
        SysDictionary descriptor = game->serverRepresentation();
        std::vector<std::string> keys;
        for (const auto& entry : descriptor)
            keys.push_back(entry.first);
        EXPECT_EQ(keys, c.keys);
        EXPECT_TRUE(descriptor["bundle-id"] == SysValue("com.example.a"));
    }
    // The identifier is the first link of the chain, so without it nothing is written at all.
    EXPECT_TRUE(gameWith(std::nullopt)->serverRepresentation().empty());
}

TEST(LDRecordIdentity, ParticipantsAreTheirOrderInTheirSession) {
    // Each call makes a new record, so equal results below cannot come from comparing an object
    // with itself.
    auto participant = [](std::optional<std::string> session, std::int32_t order) {
        auto record = LDTurnBasedParticipantInternal::internalRepresentation();
        record->sessionID = std::move(session);
        record->order = order;
        return record;
    };
    EXPECT_TRUE(participant("s1", 2)->isEqual(*participant("s1", 2)));
    EXPECT_FALSE(participant("s1", 1)->isEqual(*participant("s1", 2)));
    EXPECT_FALSE(participant("s1", 1)->isEqual(*participant("s2", 1)));
    // The same order is not enough when neither has a session.
    EXPECT_FALSE(participant(std::nullopt, 1)->isEqual(*participant(std::nullopt, 1)));
    // The hash is the order number. Equal participants share their order, so they hash alike;
    // unequal ones may collide, and isEqual then separates them.
    EXPECT_EQ(participant("s1", 5)->hash(), 5u);

    auto match = LDTurnBasedMatchInternal::internalRepresentation();
    auto sameSession = LDTurnBasedMatchInternal::internalRepresentation();
    match->sessionID = sameSession->sessionID = "s1";
    // A match stays the same match as its turns advance, so the turn number must not enter
    // equality or hash.
    sameSession->turnNumber = 9;
    EXPECT_TRUE(match->isEqual(*sameSession));
    EXPECT_EQ(match->hash(), sameSession->hash());
    EXPECT_FALSE(LDTurnBasedMatchInternal::internalRepresentation()->isEqual(
        *LDTurnBasedMatchInternal::internalRepresentation()));
}

TEST(LDRecordIdentity, TopGamesNeedGameAndIcons) {
    auto top = [](std::optional<SysDictionary> icons) {
        auto record = LDTopGameInternal::internalRepresentation();
        // A fresh game is made for every record, so equality has to go through the game's
        // identifier and not its address.
        record->game = gameWith("com.example.a");
        record->icons = std::move(icons);
        return record;
    };
    SysDictionary icons{{"small", "https://i/1"}};
    EXPECT_TRUE(top(icons)->isEqual(*top(icons)));
    // The hash is the game's alone. Records with the same game but different icons share it, and
    // equality tells them apart.
    EXPECT_EQ(top(icons)->hash(), gameWith("com.example.a")->hash());
    EXPECT_FALSE(top(icons)->isEqual(*top(SysDictionary{{"small", "https://i/2"}})));
    // Missing icons make the records unequal even though their games match.
    EXPECT_FALSE(top(std::nullopt)->isEqual(*top(std::nullopt)));
}

TEST(LDRecordIdentity, PlayerServerRepresentationHoldsEveryValue) {
    LDPlayerInternal player;
    player.playerID = "G:1";
    player.friends = std::vector<std::string>{"G:2"};
    SysDictionary representation = player.serverRepresentation();
    EXPECT_TRUE(representation["playerID"] == SysValue("G:1"));
    EXPECT_TRUE(representation["friends"] == SysValue(SysArray{"G:2"}));
    // The untouched boolean is written as false, while the absent alias leaves no key.
    EXPECT_TRUE(representation["underage"] == SysValue(false));
    EXPECT_FALSE(representation.contains("alias"));
}

TEST(LDRecordIdentity, DescriptionAdditions) {
    auto game = gameWith("com.example.a", "Chess");
    game->bundleVersion = "2";
    game->tolvID = 77;
    // The search is for a part of the text because whatever precedes the brace is not fixed here.
    // The absent external version prints as (null) after 77, and the double space before the name
    // is expected.
    EXPECT_NE(game->description().find(" { com.example.a:2; 77:(null);  Chess} "), std::string::npos)
        << game->description();

    LDScoreInternal score;
    score.playerID = "G:1";
    score.rank = 4;
    score.formattedValue = "1,000";
    EXPECT_NE(score.description().find(" { player: G:1, rank :4, value: 1,000 }"), std::string::npos);

    LDAchievementInternal achievement;
    achievement.identifier = "win";
    achievement.percentComplete = 50;
    // The percentage prints with six decimals, so 50 becomes 50.000000.
    EXPECT_NE(achievement.description().find(" { id: win, percentComplete :50.000000, date: (null) }"),
              std::string::npos)
        << achievement.description();

    LDLeaderboardInternal board;
    board.maxRank = 12;
    EXPECT_NE(board.description().find(" { category: (null), title :(null), max: 12 }"), std::string::npos);

    LDPlayerInternal player;
    player.playerID = "G:9";
    EXPECT_NE(player.description().find(" { playerID: G:9, alias :(null), status: (null), friends: (null) }"),
              std::string::npos)
        << player.description();
}
