// Reporting and archiving scores.

#include "players/support/LDBoardsFixture.h"

#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/players/LDPlayersArchiveClasses.h"
#include "ludora/players/LDScore.h"

#include <limits>
#include <set>

using namespace ludora;

namespace {

// Drives score reporting against a test daemon and checks what a score keeps when archived. The
// reporting tests hold requests, wait until the daemon has them, answer by hand and run the main
// loop until the completion handlers fire. The archive tests work without the fixture: one sends a
// score through the keyed archiver and back with the helper below, the other decodes a coder
// filled by hand.
Ref<LDScore> roundTrip(const Ref<SysObject>& object) {
    std::optional<SysData> bytes = SysKeyedArchiver::archivedData(SysValue(object));
    EXPECT_TRUE(bytes);
    // EXPECT_TRUE records a failure but carries on, so this return keeps the empty optional from
    // being dereferenced below. Callers see null and must assert on it.
    if (!bytes)
        return nullptr;
    std::optional<SysValue> value = SysKeyedUnarchiver::unarchive(*bytes, LDPlayersArchiveClasses());
    return value ? value->object<LDScore>() : nullptr;
}

} // namespace

// TEST_F takes its suite name from the fixture class, hence the empty subclass.
class LDScoreTest : public LDBoardsTest {};

TEST_F(LDScoreTest, EachReportSendsTheScoreOfItsCall) {
    holdRequests();
    auto score = make<LDScore>(std::optional<std::string>("speed"));
    // 5 << 40 is 5497558138880, too large for 32 bits, so a narrowed value would show up in the
    // comparison.
    score->setValue(std::int64_t{5} << 40);
    int answered = 0;
    score->reportScoreWithCompletionHandler([&](const Ref<SysError>&) { ++answered; });
    // The same object changes while the first report is still unanswered; the first request must
    // still carry the value set before its call.
    score->setValue(2);
    score->reportScoreWithCompletionHandler([&](const Ref<SysError>&) { ++answered; });
    ASSERT_TRUE(daemon->waitForRequests(2));
    // The two may reach the daemon in either order.
    std::multiset<std::int64_t> values;
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sent(i).key(), "ld-submit-score");
        values.insert(LDSentBody(sent(i))["score-value"].int64Value());
    }
    EXPECT_EQ(values, (std::multiset<std::int64_t>{2, std::int64_t{5} << 40}));
    daemon->answer(sent(0), LDResponse::response());
    daemon->answer(sent(1), LDResponse::response());
    ASSERT_TRUE(LDRunMainUntil([&] { return answered == 2; }));
}

TEST_F(LDScoreTest, WithTheDefaultLeaderboardTheSubmissionsErrorWins) {
    struct Case {
        std::int64_t submitError;
        std::int64_t defaultError;
        bool defaultAnswersFirst;
        std::int64_t reported;
    };
    // Zero stands for no error. In {3, 5, true, 3} the default leaderboard's error 5 arrives
    // first, yet 3 is reported; error 5 surfaces only when the submission succeeds, as in {0, 5,
    // false, 5}.
    const Case cases[] = {{3, 0, false, 3}, {3, 0, true, 3}, {0, 5, false, 5}, {3, 5, true, 3}, {0, 0, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.submitError << "/" << c.defaultError << " " << c.defaultAnswersFirst);
        // Drops the previous case's requests, so that sent(0) and sent(1) belong to this one.
        daemon->clearRequests();
        holdRequests();
        auto score = make<LDScore>(std::optional<std::string>("speed"));
        score->setShouldSetDefaultLeaderboard(true);
        int calls = 0;
        // Starts at -1 because 0 already means that the handler ran without an error.
        std::int64_t code = -1;
        score->reportScoreWithCompletionHandler([&](const Ref<SysError>& error) {
            ++calls;
            code = error ? error->code() : 0;
        });
        ASSERT_TRUE(daemon->waitForRequests(2));
        // Arrival order is not fixed, so the two requests are told apart by key.
        auto submission = sent(0).key() == "ld-submit-score" ? sent(0) : sent(1);
        auto board = sent(0).key() == "ld-submit-score" ? sent(1) : sent(0);
        EXPECT_EQ(board.key(), "ld-set-default-leaderboard");
        EXPECT_TRUE(LDSentBody(board)["category"] == SysValue("speed"));
        auto answer = [](std::int64_t error) {
            return error ? LDAnswerOfError(error) : LDResponse::response();
        };
        if (c.defaultAnswersFirst)
            daemon->answer(board, answer(c.defaultError));
        else
            daemon->answer(submission, answer(c.submitError));
        // Gives a premature callback time to run; otherwise the zero check would prove little.
        LDRunMainFor(std::chrono::milliseconds(30));
        EXPECT_EQ(calls, 0) << "not before both answers";
        daemon->answer(c.defaultAnswersFirst ? submission : board,
                       answer(c.defaultAnswersFirst ? c.submitError : c.defaultError));
        ASSERT_TRUE(LDRunMainUntil([&] { return calls > 0; }));
        // Runs on a little after the first callback so that a second one would be counted.
        LDRunMainFor(std::chrono::milliseconds(20));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(code, c.reported) << c.submitError << "/" << c.defaultError;
    }
}

TEST_F(LDScoreTest, AScoreWithoutCategoryIsRefusedByNewerGames) {
    auto score = make<LDScore>(std::optional<std::string>());
    try {
        score->reportScoreWithCompletionHandler(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const SysException& exception) {
        EXPECT_EQ(exception.name(), LDInvalidArgumentException);
        EXPECT_EQ(exception.reason(), "A LDScore must specify a category.");
    }
    // The refusal must come before anything is sent.
    EXPECT_TRUE(daemon->requests().empty());
}

TEST(LDScoreArchive, AScoreComesBackWithEveryFieldButTheDefaultFlag) {
    auto score = make<LDScore>(std::optional<std::string>("speed"));
    score->setValue(std::numeric_limits<std::int64_t>::min());
    // The largest unsigned value would turn into -1 if it passed through a signed type; the
    // description check at the end looks for the same number in decimal.
    score->setContext(std::numeric_limits<std::uint64_t>::max());
    score->setFormattedValue("1:02");
    score->setPlayerID("G:7");
    score->setRank(12);
    // Set to true so that false after the round trip shows the flag was not carried over.
    score->setShouldSetDefaultLeaderboard(true);
    Ref<LDScore> back = roundTrip(score);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value(), score->value());
    EXPECT_EQ(back->context(), score->context());
    EXPECT_EQ(back->formattedValue(), score->formattedValue());
    EXPECT_EQ(back->category(), score->category());
    EXPECT_EQ(back->playerID(), score->playerID());
    EXPECT_EQ(back->rank(), 12);
    ASSERT_TRUE(back->date());
    EXPECT_DOUBLE_EQ(back->date()->secondsSince1970, score->date()->secondsSince1970);
    EXPECT_FALSE(back->shouldSetDefaultLeaderboard());
    EXPECT_NE(score->description().find("18446744073709551615"), std::string::npos) << score->description();
}

TEST(LDScoreArchive, AnOlderArchiveIsReadFromItsSeparateKeys) {
    auto score = make<LDScore>(Ref<LDScoreInternal>());
    SysCoder coder;
    // Only two keys are written; the fields without one must read as empty or zero.
    coder.encodeObject("value", std::int64_t{1} << 50);
    coder.encodeObject("category", "speed");
    score->initWithCoder(coder);
    EXPECT_EQ(score->value(), std::int64_t{1} << 50);
    EXPECT_EQ(score->category(), std::optional<std::string>("speed"));
    EXPECT_FALSE(score->playerID());
    EXPECT_FALSE(score->date());
    EXPECT_EQ(score->rank(), 0);
    EXPECT_EQ(score->context(), 0u);
}

TEST_F(LDScoreTest, ANewScoreIsTheLocalPlayersAndDatedNow) {
    auto score = make<LDScore>(std::optional<std::string>("speed"));
    EXPECT_EQ(score->playerID(), std::optional<std::string>(LDBoardsLocalPlayerID));
    ASSERT_TRUE(score->date());
    // Five seconds leave room for a slow run.
    EXPECT_LT(SysDate::now().since(*score->date()), 5.0);
    EXPECT_EQ(score->rank(), 0);
}
