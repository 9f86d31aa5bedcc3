// Leaderboard loads against the scripted daemon.

#include "players/support/LDBoardsFixture.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/records/LDLeaderboardInternal.h"
#include "ludora/core/records/LDLeaderboardResponse.h"
#include "ludora/host/base/SysException.h"
#include "ludora/players/LDLeaderboard.h"

using namespace ludora;

namespace {

// Builds the daemon's reply to a load: a heading with the maximum rank and title, and one score
// for each rank given. An absent title lets a test see which title the leaderboard falls back to.
Ref<LDResponse> leaderboardAnswer(std::uint32_t maxRank, std::optional<std::string> title,
                                  std::initializer_list<std::uint32_t> ranks) {
    auto answer = LDLeaderboardResponse::response();
    auto heading = LDLeaderboardInternal::internalRepresentation();
    heading->maxRank = maxRank;
    heading->localizedTitle = std::move(title);
    answer->result = heading;
    // Without ranks the answer's `scores` stays unset, which is different from an empty list.
    if (ranks.size()) {
        answer->scores.emplace();
        for (std::uint32_t rank : ranks) {
            auto score = LDScoreInternal::internalRepresentation();
            score->rank = rank;
            score->playerID = "G:" + std::to_string(rank);
            // The value needs more than 32 bits; cut to 32 it would become 0, so the value check
            // in the load test would notice.
            score->value = std::int64_t{1} << 40;
            answer->scores->push_back(score);
        }
    }
    return answer;
}

// Keeps what a load hands to its completion handler. The handler writes through `this`, so the
// result must stay in place until the load has answered; the tests wait for `called` before they
// leave.
struct LoadResult {
    bool called = false;
    std::optional<std::vector<Ref<LDScore>>> scores;
    Ref<SysError> error;

    LDLeaderboard::ScoresHandler handler() {
        return [this](const auto& s, const Ref<SysError>& e) {
            // A load must answer exactly once, so a second call fails the test even if its
            // arguments are right.
            EXPECT_FALSE(called) << "once";
            called = true;
            scores = s;
            error = e;
        };
    }
};

class CountingDelegate : public LDLeaderboardDelegate {
public:
    int began = 0;
    int finished = 0;
    void leaderboardDidBeginLoading(const Ref<LDLeaderboard>&) override { ++began; }
    void leaderboardDidFinishLoading(const Ref<LDLeaderboard>&) override { ++finished; }
};

// The aggregate flag matters for the title: it selects the overall title when the leaderboard has
// no category.
Ref<LDGame> gameWithAggregate() {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = "org.example.board";
    record->hasAggregateLeaderboard = true;
    return make<LDGame>(record);
}

} // namespace

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class LDLeaderboardTest : public LDBoardsTest {};

TEST(LDLeaderboardRange, SetRangeRefusesLocationZeroAndLongRanges) {
    auto leaderboard = make<LDLeaderboard>();
    EXPECT_EQ(leaderboard->range(), (LDRange{1, 10}));
    EXPECT_EQ(leaderboard->timeScope(), LDLeaderboardTimeScope::AllTime);
    // Ranks start at 1, so location 0 is refused, and a length of 101 is one more than the longest
    // range allowed.
    for (LDRange bad : {LDRange{0, 5}, LDRange{3, 101}}) {
        try {
            leaderboard->setRange(bad);
            ADD_FAILURE() << "accepted " << bad.location << "," << bad.length;
        } catch (const SysException& exception) {
            EXPECT_EQ(exception.name(), SysRangeException);
            // The reason must name the refused length, 5 or 101 here.
            EXPECT_NE(exception.reason().find(std::to_string(bad.length)), std::string::npos) << exception.reason();
        }
        // A refused range leaves the earlier one in place.
        EXPECT_EQ(leaderboard->range(), (LDRange{1, 10}));
    }
    leaderboard->setRange({1, 100});
    // Length 0 is accepted; only the location and the upper limit are checked.
    leaderboard->setRange({500, 0});
    EXPECT_EQ(leaderboard->range(), (LDRange{500, 0}));
    // A leaderboard made for a list of players starts with {0, 0}, a location that `setRange`
    // itself would refuse.
    EXPECT_EQ(make<LDLeaderboard>(std::vector<std::string>{"G:1"})->range(), (LDRange{0, 0}));
}

TEST_F(LDLeaderboardTest, ALoadFillsTheLeaderboardFromTheRangeOfItsCall) {
    // The requests stay unanswered until the test answers them, which leaves time to change the
    // leaderboard while its load is under way.
    holdRequests();
    auto leaderboard = make<LDLeaderboard>();
    auto delegate = std::make_shared<CountingDelegate>();
    leaderboard->setDelegate(delegate);
    leaderboard->setRange({1, 4});
    leaderboard->setCategory("speed");
    LoadResult result;
    leaderboard->loadScoresForGameWithCompletionHandler(gameWithAggregate(), result.handler());
    // Loading has begun, and the delegate has been told, by the time the call returns and before
    // any answer exists.
    EXPECT_TRUE(leaderboard->isLoading());
    EXPECT_EQ(delegate->began, 1);
    // Changed after the call: neither the request nor the repair may see it.
    leaderboard->setRange({50, 2});
    leaderboard->setCategory("other");

    auto request = sent(0);
    SysDictionary body = LDSentBody(request);
    // The request carries the {1, 4} of the call; the later range would show as 50 and 2.
    EXPECT_TRUE(body["starting-rank"] == SysValue(1));
    EXPECT_TRUE(body["count"] == SysValue(4));
    EXPECT_TRUE(body["category"] == SysValue("speed"));
    // The list ends at min(4, 9) = 4. Ranks 1 and 3 are answered, so 2 and 4 become placeholders
    // and four scores come back.
    daemon->answer(request, leaderboardAnswer(9, std::nullopt, {1, 3}));

    ASSERT_TRUE(LDRunMainUntil([&] { return result.called; }));
    EXPECT_FALSE(result.error);
    ASSERT_TRUE(result.scores);
    ASSERT_EQ(result.scores->size(), 4u);
    EXPECT_EQ((*result.scores)[0]->value(), std::int64_t{1} << 40);
    // Index 1 is the placeholder for rank 2. It takes the category of the call, not the "other"
    // set afterwards.
    EXPECT_EQ((*result.scores)[1]->category(), std::optional<std::string>("speed")) << "the placeholder's category";
    EXPECT_EQ(leaderboard->maxRange(), 9u);
    // The answer has no title and a category is set, so the default title is used rather than the
    // overall one.
    EXPECT_EQ(leaderboard->title(), LDLocalizedString("LEADERBOARD_DEFAULT_TITLE"));
    EXPECT_FALSE(leaderboard->localPlayerScore());
    EXPECT_FALSE(leaderboard->isLoading());
    EXPECT_EQ(delegate->finished, 1);
}

TEST_F(LDLeaderboardTest, AnOvertakenLoadAnswersCancelledAndChangesNothing) {
    holdRequests();
    auto leaderboard = make<LDLeaderboard>();
    LoadResult first;
    LoadResult second;
    leaderboard->loadScoresForGameWithCompletionHandler(gameWithAggregate(), first.handler());
    // The first load uses the default count of 10 and this one asks for 5, which is what
    // identifies each request below.
    leaderboard->setRange({1, 5});
    leaderboard->loadScoresForGameWithCompletionHandler(gameWithAggregate(), second.handler());
    // Both requests must have arrived before either is picked by its index.
    ASSERT_TRUE(daemon->waitForRequests(2));
    // The two may reach the daemon in either order; their counts tell them apart.
    bool inOrder = LDSentBody(sent(0))["count"] == SysValue(10);
    auto older = sent(inOrder ? 0 : 1);
    auto newer = sent(inOrder ? 1 : 0);
    // The overtaken load is answered first, while the newer one is still open, so its scores would
    // show if they were stored.
    daemon->answer(older, leaderboardAnswer(10, "Old", {1, 2}));
    ASSERT_TRUE(LDRunMainUntil([&] { return first.called; }));
    EXPECT_FALSE(first.scores);
    ASSERT_TRUE(first.error);
    // Code 2 of the library's domain is the cancelled error; the scores that came with the answer
    // are not handed over.
    EXPECT_TRUE(first.error->is(LDErrorDomain, 2));
    EXPECT_FALSE(leaderboard->scores());
    // The newer load is still waiting, so the end of the older one must not clear the loading
    // state.
    EXPECT_TRUE(leaderboard->isLoading());

    daemon->answer(newer, leaderboardAnswer(1, "New", {1}));
    ASSERT_TRUE(LDRunMainUntil([&] { return second.called; }));
    EXPECT_FALSE(second.error);
    // The range asks for five ranks but the heading's maximum is 1, so no placeholders are added.
    EXPECT_EQ(leaderboard->scores()->size(), 1u);
    // The overall title wins even over the "New" that the answer carries.
    EXPECT_EQ(leaderboard->title(), LDLocalizedString("OVERALL_LEADERBOARD_CATEGORY_TITLE"))
        << "no category, and a game with an aggregate leaderboard";
    EXPECT_FALSE(leaderboard->isLoading());
}

TEST_F(LDLeaderboardTest, AFailedLoadHandsOverTheErrorAndNoScores) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, LDAnswerOfError(3)); });
    auto leaderboard = make<LDLeaderboard>(std::vector<std::string>{"G:1"});
    LoadResult result;
    leaderboard->loadScoresWithCompletionHandler(result.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return result.called; }));
    // A leaderboard made from player identifiers sends its load under this key.
    EXPECT_EQ(sent(0).key(), "ld-get-leaderboard-rank");
    EXPECT_FALSE(result.scores);
    ASSERT_TRUE(result.error);
    // The daemon's error reaches the handler with its code unchanged.
    EXPECT_EQ(result.error->code(), 3);
}

TEST_F(LDLeaderboardTest, CategoriesComeAsObjectsOrNone) {
    auto category = LDLeaderboardCategoryInternal::internalRepresentation();
    category->categoryID = "speed";
    category->localizedTitle = "Speed";
    category->overallRank = 4;
    // This category has an identifier but no title, and it must be left out of both lists so that
    // they stay matched by index.
    auto untitled = LDLeaderboardCategoryInternal::internalRepresentation();
    untitled->categoryID = "hidden";
    daemon->setScript([=](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, LDAnswerOfRecords(std::vector{category, untitled}));
    });
    std::optional<std::vector<std::string>> identifiers;
    std::vector<std::string> titles;
    LDLeaderboard::loadCategoriesWithCompletionHandler(
        [&](const std::vector<std::string>& ids, const std::vector<std::string>& t, const Ref<SysError>&) {
            identifiers = ids;
            titles = t;
        });
    // `identifiers` doubles as the sign that the handler ran, since even an empty list would give
    // it a value.
    ASSERT_TRUE(LDRunMainUntil([&] { return identifiers.has_value(); }));
    EXPECT_EQ(sent(0).key(), "ld-get-leaderboard-categories");
    EXPECT_EQ(*identifiers, std::vector<std::string>{"speed"});
    EXPECT_EQ(titles, std::vector<std::string>{"Speed"});

    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, LDAnswerOfRecords(std::vector<Ref<LDLeaderboardCategoryInternal>>{}));
    });
    // A separate flag is needed here because the handler is expected to receive no categories at
    // all.
    bool called = false;
    LDLeaderboard::loadCategoriesForGameWithCompletionHandler(
        LDGame::currentGame(), [&](const auto& categories, const auto& aggregate, const Ref<SysError>&) {
            called = true;
            // An answer with no records arrives as an absent list, not as an empty one.
            EXPECT_FALSE(categories);
            EXPECT_FALSE(aggregate);
        });
    ASSERT_TRUE(LDRunMainUntil([&] { return called; }));
}

TEST_F(LDLeaderboardTest, TheLocalPlayersScoreIsFoundInTheList) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        auto answer = leaderboardAnswer(3, "Speed", {1, 2, 3});
        // The cast is needed because the helper returns the base response type. Index 1 holds rank
        // 2, which becomes the local player's score; the answer names no own score, so it must be
        // found by identifier.
        std::dynamic_pointer_cast<LDLeaderboardResponse>(answer)->scores->at(1)->playerID = LDBoardsLocalPlayerID;
        d.answer(r, answer);
    });
    auto leaderboard = make<LDLeaderboard>();
    leaderboard->setCategory("speed");
    LoadResult result;
    leaderboard->loadScoresWithCompletionHandler(result.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return result.called; }));
    ASSERT_TRUE(leaderboard->localPlayerScore());
    EXPECT_EQ(leaderboard->localPlayerScore()->rank(), 2);
    // With a category set, the title in the answer is used as it comes.
    EXPECT_EQ(leaderboard->title(), std::optional<std::string>("Speed"));
}
