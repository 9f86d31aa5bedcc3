// The repair of a leaderboard answer's ranks.

#include "ludora/players/LDLeaderboardRanks.h"
#include "ludora/core/LDLocalization.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

// The value falls as the rank rises, so rank 3 scores 997 and the records look like a high-to-low
// board. The subtraction is unsigned, so a rank above 1000 would wrap to a huge value.
Ref<LDScoreInternal> scoreAt(std::uint32_t rank, std::string player) {
    auto record = LDScoreInternal::internalRepresentation();
    record->rank = rank;
    record->playerID = std::move(player);
    record->value = 1000 - rank;
    return record;
}

// Each identifier joins the rank given and the position in the answer: {3, 3, 4} yields G:3-0,
// G:3-1 and G:4-2. Two records of one rank stay distinct, and a renumbered score still shows the
// rank it came with.
std::vector<Ref<LDScoreInternal>> scoresAt(std::initializer_list<std::uint32_t> ranks) {
    std::vector<Ref<LDScoreInternal>> records;
    for (std::uint32_t rank : ranks)
        records.push_back(scoreAt(rank, "G:" + std::to_string(rank) + "-" + std::to_string(records.size())));
    return records;
}

/// "rank:player" of each score, placeholders as "rank:-".
std::vector<std::string> shape(const LDLeaderboardRanks& ranks) {
    std::vector<std::string> out;
    // A missing list reads as an empty one here, so a test that must tell the two apart looks at
    // `scores` itself.
    for (const auto& score : ranks.scores.value_or(std::vector<Ref<LDScore>>{}))
        out.push_back(std::to_string(score->rank()) + ":" +
                      (score->playerID() == std::optional<std::string>("G: ANONYMOUS") ? "-" : *score->playerID()));
    return out;
}

LDLeaderboardRanks rangeOf(std::uint32_t location, std::uint32_t length) {
    LDLeaderboardRanks ranks;
    ranks.range = {location, length};
    ranks.category = "speed";
    return ranks;
}

} // namespace

TEST(LDLeaderboardRanks, RangeRepairs) {
    struct Case {
        const char* name;
        LDRange range;
        std::uint32_t maxRank;
        std::initializer_list<std::uint32_t> answer;
        std::vector<std::string> expected;
    };
    // The walk ends at the smaller of the range's last rank and the heading's maximum. In the
    // first row that is min(10, 5) = 5, and rank 3, absent from the answer, becomes a placeholder.
    // In the third row the range covers 3 to 5, so the ranks 3, 3, 4 become 3, 4, 5. In the last
    // row the maximum of 0 leaves no rank to fill.
    const Case cases[] = {
        {"a gap is filled", {1, 10}, 5, {4, 1, 5, 2}, {"1:G:1-1", "2:G:2-3", "3:-", "4:G:4-0", "5:G:5-2"}},
        {"a short answer is filled to the range's end", {1, 4}, 20, {1, 2}, {"1:G:1-0", "2:G:2-1", "3:-", "4:-"}},
        {"repeated ranks are renumbered and may run past the end",
         {3, 3},
         10,
         {3, 3, 4},
         {"3:G:3-0", "4:G:3-1", "5:G:4-2"}},
        {"ranks below the range are dropped", {5, 2}, 10, {4, 5, 6}, {"5:G:5-1", "6:G:6-2"}},
        {"a rank past the end stops the walk", {1, 3}, 10, {1, 9, 2}, {"1:G:1-0", "2:G:2-2", "3:-"}},
        {"without a heading nothing survives", {1, 10}, 0, {1, 2}, {}},
    };
    for (const auto& c : cases) {
        LDLeaderboardRanks ranks = rangeOf(c.range.location, c.range.length);
        ranks.repair(scoresAt(c.answer), nullptr, c.maxRank);
        EXPECT_EQ(shape(ranks), c.expected) << c.name;
    }
}

TEST(LDLeaderboardRanks, PlaceholdersAreAnonymousAndUnknown) {
    LDLeaderboardRanks ranks = rangeOf(1, 3);
    ranks.repair(scoresAt({1}), nullptr, 3);
    ASSERT_EQ(ranks.scores->size(), 3u);
    // Only rank 1 was answered, so index 1 is the placeholder made for rank 2.
    const Ref<LDScore>& placeholder = (*ranks.scores)[1];
    EXPECT_EQ(placeholder->playerID(), std::optional<std::string>("G: ANONYMOUS"));
    EXPECT_EQ(placeholder->formattedValue(), LDLocalizedString("UNKNOWN_PLAYER_SCORE"));
    EXPECT_EQ(placeholder->category(), std::optional<std::string>("speed"));
    EXPECT_EQ(placeholder->value(), 0);
    EXPECT_FALSE(placeholder->date());
}

TEST(LDLeaderboardRanks, TheAnswersOwnScoreFillsItsRankAndRaisesTheMaximum) {
    LDLeaderboardRanks ranks = rangeOf(1, 10);
    ranks.localPlayerID = "G:me";
    auto own = scoreAt(9, "G:me");
    // The list stops at min(10, 8) = 8, and the own score's rank 9 does not lengthen it.
    ranks.repair(scoresAt({1, 2, 3, 4, 5, 6, 7, 8}), own, 8);
    ASSERT_EQ(ranks.scores->size(), 8u) << "the end is the smaller of the range's end and the heading's maximum";

    // The assignment also drops `localPlayerID`, so from here the own score is known only through
    // the argument of `repair`.
    ranks = rangeOf(1, 10);
    ranks.repair(scoresAt({1, 2, 3, 4, 5, 6, 7, 8}), own, 20);
    ASSERT_EQ(ranks.scores->size(), 10u);
    // Both checks compare identity: the answer's record is wrapped as it is, and the list and
    // `localPlayerScore` share one object.
    EXPECT_EQ((*ranks.scores)[8]->internal(), own);
    EXPECT_EQ((*ranks.scores)[8], ranks.localPlayerScore);
    EXPECT_EQ((*ranks.scores)[9]->playerID(), std::optional<std::string>("G: ANONYMOUS"));

    ranks = rangeOf(1, 2);
    // Rank 30 lies outside the range and above the heading's 20, yet it still counts towards the
    // maximum.
    ranks.repair(scoresAt({1, 2}), scoreAt(30, "G:me"), 20);
    EXPECT_EQ(ranks.maxRank, 30u);
}

TEST(LDLeaderboardRanks, TheLocalPlayerIsFoundInTheListAndAnonymousScoresGetAName) {
    LDLeaderboardRanks ranks = rangeOf(1, 3);
    ranks.localPlayerID = "G:me";
    auto records = scoresAt({1, 2, 3});
    records[1]->playerID = "G:me";
    records[2]->playerID.reset();
    // With no own score passed, `localPlayerScore` can only come from matching `localPlayerID`
    // against the list.
    ranks.repair(records, nullptr, 3);
    EXPECT_EQ(ranks.localPlayerScore, (*ranks.scores)[1]);
    EXPECT_EQ((*ranks.scores)[2]->playerID(), std::optional<std::string>("G: ANONYMOUS"));
}

TEST(LDLeaderboardRanks, APlayerListKeepsTheAnswerInRankOrder) {
    LDLeaderboardRanks ranks;
    ranks.playerListMode = true;
    // No range is set and the maximum is 0, which would empty a ranged list. In this mode nothing
    // is dropped, filled or renumbered, and equal ranks keep the order of the answer.
    ranks.repair(scoresAt({7, 2, 2}), nullptr, 0);
    EXPECT_EQ(shape(ranks), (std::vector<std::string>{"2:G:2-1", "2:G:2-2", "7:G:7-0"}));
}

TEST(LDLeaderboardRanks, AnAnswerWithoutScoresGivesNone) {
    LDLeaderboardRanks ranks = rangeOf(1, 10);
    // The own score's rank 3 is within the range, but an empty answer yields neither that score
    // nor ten placeholders.
    ranks.repair({}, scoreAt(3, "G:me"), 10);
    EXPECT_FALSE(ranks.scores);
    EXPECT_FALSE(ranks.localPlayerScore);
}
