// The paging model of the leaderboard screen: ranges, pages, showcased scores and its loads.

#include "screens/leaderboards/LDLeaderboardsFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/leaderboards/LDSparseLeaderboard.h"

using namespace ludora;

namespace {

// Sets only what the paging model tests compare, the rank and the player. The value and its
// formatted text stay unset.
Ref<LDScore> scoreOf(std::uint32_t rank, std::string playerID) {
    auto record = LDScoreInternal::internalRepresentation();
    record->rank = rank;
    record->playerID = std::move(playerID);
    return make<LDScore>(record);
}

/// The scores of ranks `first` to `last`.
std::vector<Ref<LDScore>> page(std::uint32_t first, std::uint32_t last) {
    std::vector<Ref<LDScore>> scores;
    for (std::uint32_t rank = first; rank <= last; ++rank)
        scores.push_back(scoreOf(rank, LDRankedPlayerID(rank)));
    return scores;
}

// Reduces scores to their ranks, so that order, gaps and duplicates all show in one comparison.
std::vector<std::int32_t> ranksOf(const std::vector<Ref<LDScore>>& scores) {
    std::vector<std::int32_t> ranks;
    for (const auto& score : scores)
        ranks.push_back(score->rank());
    return ranks;
}

// The expected ranks with both ends included: run(26, 100) holds 75 ranks.
std::vector<std::int32_t> run(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> ranks;
    for (std::int32_t rank = first; rank <= last; ++rank)
        ranks.push_back(rank);
    return ranks;
}

// Has no default category, unlike the fixture's game(), and serves the tests that fill the model
// by hand without loading.
Ref<LDGame> anyGame() {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = "org.example.board";
    return make<LDGame>(record);
}

Ref<LDPlayer> playerWithID(const std::string& identifier) {
    auto record = LDPlayerInternal::internalRepresentation();
    record->playerID = identifier;
    return make<LDPlayer>(record);
}

} // namespace

TEST(LDSparseLeaderboardRanges, RanksUnionsAndIntersectionsFollowUnsignedRules) {
    // A range is a location and a length, so {1, 25} covers ranks 1 to 25. Rank 0 lies before it
    // and 26 just behind it.
    EXPECT_FALSE(LDRangeContainsRank({1, 25}, 0));
    EXPECT_TRUE(LDRangeContainsRank({1, 25}, 25));
    EXPECT_FALSE(LDRangeContainsRank({1, 25}, 26));
    // In unsigned arithmetic 3 - 26 wraps around to a huge number instead of -23. A rank before
    // the range must still come out as not contained.
    EXPECT_FALSE(LDRangeContainsRank({26, 25}, 3));
    // The empty range ends where it starts, at 1, and the other ends before 76. The union
    // therefore runs from 1 up to 76, a length of 75, although ranks 1 to 50 are in neither.
    EXPECT_EQ(LDRangeUnion({1, 0}, {51, 25}), (LDRange{1, 75})) << "an empty range takes part with its location";
    // Ranks 26 to 75 and 1 to 10 leave a gap from 11 to 25, which the union covers as well.
    EXPECT_EQ(LDRangeUnion({26, 50}, {1, 10}), (LDRange{1, 75}));
    EXPECT_EQ(LDRangeIntersection({1, 50}, {51, 10}).length, 0u) << "touching runs do not overlap";
    // Ranks 26 to 100 and 51 to 125 share 51 to 100, which is 50 ranks.
    EXPECT_EQ(LDRangeIntersection({26, 75}, {51, 75}), (LDRange{51, 50}));
    EXPECT_EQ(LDStringFromRange({26, 75}), "{26, 75}");
}

TEST(LDSparseLeaderboardRanges, WindowsStartOnPageBoundariesAroundTheRank) {
    // The windows fit pages of 25, with the argument divided by 25 giving the page. 50 gives page
    // 2, and its window starts one page earlier at 26 and spans three pages, up to 100. Arguments
    // 0 to 24 have no earlier page, so they get two pages from rank 1. The step between 24 and 25
    // shows that the page changes at 25 itself.
    struct Case {
        std::uint32_t rank;
        LDRange window;
    } cases[] = {{0, {1, 50}},   {24, {1, 50}},  {25, {1, 75}},  {26, {1, 75}},
                 {50, {26, 75}}, {99, {51, 75}}, {100, {76, 75}}};
    for (const Case& c : cases)
        EXPECT_EQ(LDSparseLeaderboard::rangeToLoadForRank(c.rank), c.window) << "rank " << c.rank;
}

TEST(LDSparseLeaderboardRanges, OlderPagesMergeIntoOneRunOrAreReplaced) {
    std::vector<Ref<LDScore>> old;
    // These are the windows of a reader who scrolls down page by page. Each one overlaps the run
    // gathered so far, and the shared ranks must appear once in the result. The first is merged
    // into an empty array and simply becomes the run.
    for (auto [first, last] : {std::pair{1u, 50u}, {1u, 75u}, {26u, 100u}, {51u, 125u}})
        LDSparseLeaderboard::unionOldScoreArrayWithScoreArray(old, page(first, last));
    EXPECT_EQ(ranksOf(old), run(1, 125));

    std::vector<Ref<LDScore>> apart = page(1, 50);
    // Ranks 51 to 75 are missing between the two. Joining them would break the rule that the older
    // scores form one run without gaps, by which a rank can be found from its distance to the
    // first.
    LDSparseLeaderboard::unionOldScoreArrayWithScoreArray(apart, page(76, 150));
    EXPECT_EQ(ranksOf(apart), run(76, 150)) << "a page apart from the run replaces it";

    std::vector<Ref<LDScore>> before = page(51, 125);
    // Here the run has to grow at its front: 26 to 50 are added before 51, and 51 to 100 are not
    // repeated.
    LDSparseLeaderboard::unionOldScoreArrayWithScoreArray(before, page(26, 100));
    EXPECT_EQ(ranksOf(before), run(26, 125)) << "a page that starts before the run";

    // No scores give location 1 with length 0, the same empty range that a new leaderboard prints
    // as its total.
    EXPECT_EQ(LDSparseLeaderboard::rangeForScoreArray({}), (LDRange{1, 0}));
    EXPECT_EQ(LDSparseLeaderboard::rangeForScoreArray(page(26, 100)), (LDRange{26, 75}));
}

TEST(LDSparseLeaderboardModel, ANewLeaderboardHasNothingToShow) {
    auto leaderboard = make<LDSparseLeaderboard>(anyGame());
    // On a new leaderboard this is the first window to ask for, not something already loaded; the
    // loading test below passes it to its first load.
    EXPECT_EQ(leaderboard->loadedRange(), (LDRange{1, 50}));
    EXPECT_EQ(leaderboard->displayedRange(), (LDRange{1, 25}));
    EXPECT_FALSE(leaderboard->scoreAtIndex(0)) << "rank 1 lies outside the empty total range";
    EXPECT_FALSE(leaderboard->moreScoresAvailable());
    EXPECT_FALSE(leaderboard->showcasedScoreAtShowcaseIndex(0));
    // The search must succeed, so comparing it with npos has to give false. The description is
    // printed if it does not.
    EXPECT_EQ(leaderboard->description().find("\ttotal:{1, 0}\tavail:{1, 0}\tdisplay:{1, 25}") == std::string::npos,
              false)
        << leaderboard->description();
}

TEST(LDSparseLeaderboardModel, MoreScoresWhileTheLastRankIsNotDisplayed) {
    auto leaderboard = make<LDSparseLeaderboard>(anyGame());
    // Of 30 ranks the initial display range covers 1 to 25, so five are still to come.
    leaderboard->setMaxRange(30);
    EXPECT_TRUE(leaderboard->moreScoresAvailable());
    leaderboard->setDisplayedRange({1, 30});
    EXPECT_FALSE(leaderboard->moreScoresAvailable());
    // Goes back to the range that gave true above, so the error alone accounts for the different
    // answer.
    leaderboard->setDisplayedRange({1, 25});
    leaderboard->setError(userErrorForCodeUnderlyingError(LDErrorCode::Cancelled));
    EXPECT_FALSE(leaderboard->moreScoresAvailable()) << "not after a failed load";
}

TEST(LDSparseLeaderboardModel, ShowcasedScoresOrderByRankAndKnowWhetherTheyAreNeighbours) {
    auto leaderboard = make<LDSparseLeaderboard>(anyGame());
    leaderboard->setAvailableScores(page(1, 50));
    leaderboard->setMaxRange(60);
    // Rank 40 is on the available page but outside the displayed ranks 1 to 25, which is why it is
    // showcased.
    auto local = scoreOf(40, LDBoardsLocalPlayerID);
    leaderboard->setLocalPlayerScore(local);
    EXPECT_EQ(leaderboard->showcasedScoreAtShowcaseIndex(0), local);
    // With a single showcased score, both showcase places answer with it.
    EXPECT_EQ(leaderboard->showcasedScoreAtShowcaseIndex(1), local);
    // Displayed rows take the indexes 0 to 24, so 25 is the first showcased row.
    EXPECT_EQ(leaderboard->visibleScoreAtIndex(25), local) << "after the 25 displayed rows";

    auto compare = scoreOf(41, "G:friend");
    leaderboard->setComparePlayerScore(compare);
    EXPECT_EQ(leaderboard->showcasedScoreAtShowcaseIndex(0), local);
    EXPECT_EQ(leaderboard->showcasedScoreAtShowcaseIndex(1), compare);
    EXPECT_FALSE(leaderboard->showcasedScoreAtShowcaseIndex(2));
    // Ranks 40 and 41 follow each other directly.
    EXPECT_TRUE(leaderboard->showcasedScoresAdjacent());
    // The rank is changed in the score object that the leaderboard already holds, without setting
    // it again. Order and adjacency must therefore be worked out when asked for, not when the
    // score is set.
    compare->setRank(43);
    EXPECT_FALSE(leaderboard->showcasedScoresAdjacent());
    compare->setRank(30);
    EXPECT_EQ(leaderboard->showcasedScoreAtShowcaseIndex(0), compare) << "the smaller rank first";

    // Rank 10 falls inside the displayed 1 to 25, so the compare player already has a row there
    // and only the local player remains showcased.
    compare->setRank(10);
    EXPECT_TRUE(leaderboard->displayLocalPlayer());
    EXPECT_FALSE(leaderboard->displayComparePlayer()) << "a displayed rank is not showcased";
    EXPECT_EQ(leaderboard->showcasedScoreAtShowcaseIndex(1), local);
    // Ranks 10 and 40 are far apart, but with one showcased score there is no pair to separate, so
    // the answer is true.
    EXPECT_TRUE(leaderboard->showcasedScoresAdjacent());
}

class LDSparseLeaderboardTest : public LDLeaderboardsTest {
protected:
    // Loads one window, waits for its end and then swaps, so the tests see the model as it is once
    // the new page has taken its place. The caller can pass a pointer to receive the error; it is
    // written for a successful load too, as null.
    Ref<LDSparseLeaderboard> load(const Ref<LDSparseLeaderboard>& leaderboard, LDRange window,
                                  Ref<SysError>* error = nullptr) {
        bool done = false;
        leaderboard->loadScoresInRangeWithCompletionHandler(window, [&](const Ref<SysError>& e) {
            // Catches a handler that is called a second time while the load is being waited for.
            EXPECT_FALSE(done) << "once";
            done = true;
            if (error)
                *error = e;
        });
        EXPECT_TRUE(LDRunMainUntil([&] { return done; }));
        // The new page becomes the available one through this call, not through the completion
        // alone.
        leaderboard->swapScores();
        return leaderboard;
    }
};

TEST_F(LDSparseLeaderboardTest, RowsComeFromThePageTheLocalScoreTheOlderPagesOrAPlaceholder) {
    // Signed in, so that a placeholder made as a new score would name the local player.
    ASSERT_TRUE(LDLocalPlayer::localPlayer()->isAuthenticated());
    auto leaderboard = make<LDSparseLeaderboard>(anyGame());
    leaderboard->setAvailableScores(page(1, 50));
    // The second page becomes the available one, while the total range keeps growing to cover
    // both, 1 to 150.
    leaderboard->setAvailableScores(page(76, 150));
    EXPECT_EQ(leaderboard->totalRange(), (LDRange{1, 150}));
    EXPECT_EQ(leaderboard->availableRange(), (LDRange{76, 75}));
    leaderboard->setOldScores(page(1, 40));
    // Scores and range are set separately and have to agree, here 40 scores for ranks 1 to 40.
    leaderboard->setOldRange({1, 40});
    leaderboard->setLocalPlayerScore(scoreOf(60, LDBoardsLocalPlayerID));

    // Indexes start at 0 and ranks at 1, so index 99 is rank 100, which is on the page of ranks 76
    // to 150.
    EXPECT_EQ(leaderboard->scoreAtIndex(99)->playerID(), LDRankedPlayerID(100)) << "the current page";
    // Index 150 is rank 151, outside the total range, so there is no score and no placeholder
    // either.
    EXPECT_FALSE(leaderboard->scoreAtIndex(150)) << "beyond every page";
    // Rank 60 is on neither the current page nor the older run of 1 to 40, so the local player's
    // separately kept score fills the row.
    EXPECT_EQ(leaderboard->scoreAtIndex(59), leaderboard->localPlayerScore());
    EXPECT_EQ(leaderboard->scoreAtIndex(9)->playerID(), LDRankedPlayerID(10)) << "an older page";
    // Rank 45 lies within the total of 1 to 150 but is not on the page, not in the older run and
    // not the local rank 60. The row exists, so it gets a placeholder with its rank.
    Ref<LDScore> gap = leaderboard->scoreAtIndex(44);
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->rank(), 45);
    EXPECT_FALSE(gap->playerID()) << "a placeholder names no player, not even the local one";

    // The index counts from rank 1 of the whole board, not from the start of the page, where rank
    // 80 would be at 4.
    EXPECT_EQ(leaderboard->indexOfScoreForPlayerID(LDRankedPlayerID(80)), 79u);
    // Rank 5 is among the older scores set above, and even so it is not found.
    EXPECT_EQ(leaderboard->indexOfScoreForPlayerID(LDRankedPlayerID(5)), LDSparseLeaderboard::notFound)
        << "only the current page is searched";
    EXPECT_FALSE(leaderboard->scoreForPlayerID("G:nobody"));
    // Asked for as 90 and then 77, the scores still come back in rising rank.
    EXPECT_EQ(ranksOf(leaderboard->scoresForPlayerIDs({LDRankedPlayerID(90), LDRankedPlayerID(77)})),
              (std::vector<std::int32_t>{77, 90}))
        << "in page order";
}

TEST_F(LDSparseLeaderboardTest, PagesLoadAndJoinTheOlderPages) {
    serve({.ranked = 130, .localRank = 90});
    auto leaderboard = make<LDSparseLeaderboard>(game());
    load(leaderboard, leaderboard->loadedRange());
    EXPECT_EQ(leaderboard->maxRange(), 130u);
    EXPECT_EQ(leaderboard->availableRange(), (LDRange{1, 50}));
    // The older run stays empty after the first load, so the merging checked below starts with the
    // second.
    EXPECT_TRUE(leaderboard->oldScores().empty()) << "the first page is not merged";
    EXPECT_TRUE(leaderboard->displayLocalPlayer());
    // The local rank 90 lies beyond the 25 displayed rows and so takes the first row after them.
    EXPECT_EQ(leaderboard->visibleScoreAtIndex(25)->rank(), 90);

    load(leaderboard, LDSparseLeaderboard::rangeToLoadForRank(50));
    load(leaderboard, LDSparseLeaderboard::rangeToLoadForRank(75));
    EXPECT_EQ(leaderboard->availableRange(), (LDRange{51, 75}));
    // Length 100 from rank 26 reaches 125, the union of the last two windows. The first page's
    // ranks 1 to 25 are not in it.
    EXPECT_EQ(leaderboard->oldRange(), (LDRange{26, 100}));
    // Index 29 is rank 30, which the current page of 51 to 125 no longer holds; it comes from the
    // older run.
    EXPECT_EQ(leaderboard->scoreAtIndex(29)->playerID(), LDRankedPlayerID(30));
}

TEST_F(LDSparseLeaderboardTest, AskingAgainForTheRangeThatLoadsAnswersAtOnce) {
    // Keeps the first load unanswered, so that the second call meets a load still under way.
    holdRequests();
    auto leaderboard = make<LDSparseLeaderboard>(game());
    bool first = false;
    leaderboard->loadScoresInRangeWithCompletionHandler({1, 50}, [&](const Ref<SysError>&) { first = true; });
    bool again = false;
    // Starts out as an error, so a null afterwards proves that the handler was given no error and
    // not merely that nothing was written.
    Ref<SysError> againError = userErrorForCodeUnderlyingError(3);
    leaderboard->loadScoresInRangeWithCompletionHandler({1, 50}, [&](const Ref<SysError>& e) {
        again = true;
        againError = e;
    });
    // The main queue has not run since the call, so the second handler does not wait for the
    // scores of the first load.
    EXPECT_TRUE(again) << "inside the call";
    EXPECT_FALSE(againError);
    auto request = sent(0);
    daemon->answer(request, LDMadeUpLeaderboard{.ranked = 10}.answer(LDSentBody(request)));
    ASSERT_TRUE(LDRunMainUntil([&] { return first; }));
    // One request in all: the repeated call did not send its own.
    EXPECT_EQ(daemon->requests().size(), 1u);
}

TEST_F(LDSparseLeaderboardTest, AnEmptyOrFailedLoadPutsBackWhatWasShown) {
    serve({.ranked = 130, .localRank = 90});
    auto leaderboard = make<LDSparseLeaderboard>(game());
    load(leaderboard, {1, 50});
    // Kept so that the cases can check that the very same score object is put back, not a similar
    // one.
    Ref<LDScore> local = leaderboard->localPlayerScore();
    ASSERT_TRUE(local);

    struct Case {
        const char* what;
        LDScriptedDaemon::Script script;
        bool failed;
    } cases[] = {
        {"empty",
         [](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
             // A board of no players answers successfully, but with a maximum rank of 0 and no
             // scores. Taking that over would wipe out what is shown.
             d.answer(r, LDMadeUpLeaderboard{.ranked = 0}.answer(LDSentBody(r)));
         },
         false},
        {"failed", [](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, LDAnswerOfError(3)); },
         true},
        // Going to the background also answers error 2, with no newer load to take over.
        {"background", [](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, LDAnswerOfError(2)); },
         true},
    };
    // The cases run on the same leaderboard one after the other, so each also relies on the
    // previous one having put everything back. The empty case comes first, while no error has been
    // set yet.
    for (const Case& c : cases) {
        daemon->setScript(c.script);
        Ref<SysError> error;
        load(leaderboard, {26, 75}, &error);
        EXPECT_EQ(bool(error), c.failed) << c.what;
        EXPECT_EQ(bool(leaderboard->error()), c.failed) << c.what;
        // The load asked for {26, 75}; the model has to return to the range whose scores it still
        // shows.
        EXPECT_EQ(leaderboard->range(), (LDRange{1, 50})) << c.what;
        EXPECT_EQ(leaderboard->maxRange(), 130u) << c.what;
        ASSERT_TRUE(leaderboard->scores()) << c.what;
        EXPECT_EQ(leaderboard->scores()->size(), 50u) << c.what;
        EXPECT_EQ(leaderboard->localPlayerScore(), local) << c.what;
        EXPECT_EQ(leaderboard->availableRange(), (LDRange{1, 50})) << c.what << ": the page is kept";
        // 25 of 130 ranks are displayed, so there would be more to show, but a failed load stops
        // the offer.
        EXPECT_EQ(leaderboard->moreScoresAvailable(), !c.failed) << c.what;
    }
}

TEST_F(LDSparseLeaderboardTest, AnOvertakenLoadLeavesTheModelToTheNewerOne) {
    holdRequests();
    auto leaderboard = make<LDSparseLeaderboard>(game());
    Ref<SysError> olderError;
    bool older = false;
    leaderboard->loadScoresInRangeWithCompletionHandler({1, 50}, [&](const Ref<SysError>& e) {
        older = true;
        olderError = e;
    });
    bool newer = false;
    // Asks for a different range than the load under way, so it is not answered at once but sends
    // a request of its own and takes over the model.
    leaderboard->loadScoresInRangeWithCompletionHandler({26, 75}, [&](const Ref<SysError>&) { newer = true; });
    ASSERT_TRUE(daemon->waitForRequests(2));
    LDMadeUpLeaderboard board{.ranked = 130};
    // The two requests may arrive in either order, so they are told apart by their count: 50 is
    // the older load and 75 the newer. The older one is answered first, while the newer is still
    // open.
    for (std::size_t i = 0; i < 2; ++i) {
        auto request = sent(i);
        if (LDSentBody(request)["count"] == SysValue(50))
            daemon->answer(request, board.answer(LDSentBody(request)));
    }
    ASSERT_TRUE(LDRunMainUntil([&] { return older; }));
    ASSERT_TRUE(olderError);
    // Although the daemon answered the older request with scores, its caller gets error 2, which
    // says that a newer load took over.
    EXPECT_TRUE(olderError->is(LDErrorDomain, 2));
    EXPECT_FALSE(leaderboard->error()) << "the model is the newer load's";
    // Putting back the earlier range, as a failed load does, would here overwrite the range the
    // newer load is working on.
    EXPECT_EQ(leaderboard->range(), (LDRange{26, 75})) << "nothing put back";
    for (std::size_t i = 0; i < 2; ++i) {
        auto request = sent(i);
        if (LDSentBody(request)["count"] == SysValue(75))
            daemon->answer(request, board.answer(LDSentBody(request)));
    }
    ASSERT_TRUE(LDRunMainUntil([&] { return newer; }));
    leaderboard->swapScores();
    EXPECT_EQ(leaderboard->availableRange(), (LDRange{26, 75}));
}

TEST_F(LDSparseLeaderboardTest, TheComparePlayerIsTakenFromThePageOrLookedUpOnce) {
    serve({.ranked = 130, .localRank = 90});
    auto leaderboard = make<LDSparseLeaderboard>(game());
    // Rank 20 is on the first page, so its score can be taken from there.
    leaderboard->setPlayer(playerWithID(LDRankedPlayerID(20)));
    load(leaderboard, {1, 50});
    ASSERT_TRUE(leaderboard->comparePlayerScore());
    EXPECT_EQ(leaderboard->comparePlayerScore()->rank(), 20);
    EXPECT_EQ(countOf("ld-get-leaderboard-rank"), 0u) << "found on the page";

    // Rank 120 lies beyond the window of ranks 1 to 75, so the page cannot supply it and a
    // separate request is needed.
    leaderboard->setPlayer(playerWithID(LDRankedPlayerID(120)));
    load(leaderboard, {1, 75});
    ASSERT_TRUE(leaderboard->comparePlayerScore());
    EXPECT_EQ(leaderboard->comparePlayerScore()->rank(), 120);
    auto lookUps = requestsFor("ld-get-leaderboard-rank");
    ASSERT_EQ(lookUps.size(), 1u);
    SysDictionary body = LDSentBody(lookUps[0]);
    ASSERT_TRUE(body["player-ids"].array());
    // Only the compare player is asked for; the local player's score already comes with the page.
    EXPECT_EQ(body["player-ids"].array()->size(), 1u);
    EXPECT_TRUE(leaderboard->displayComparePlayer());
    // The local player at 90 and the compare player at 120 are both showcased but are not
    // neighbours.
    EXPECT_FALSE(leaderboard->showcasedScoresAdjacent());

    // The local player as the screen's player compares with nobody, so it is not showcased twice.
    leaderboard->setPlayer(LDLocalPlayer::localPlayer());
    load(leaderboard, {1, 50});
    EXPECT_FALSE(leaderboard->comparePlayerScore());
    // Still the one look-up from before: no request was sent for the local player.
    EXPECT_EQ(countOf("ld-get-leaderboard-rank"), 1u);
}
