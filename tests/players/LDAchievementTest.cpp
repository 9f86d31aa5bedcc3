// Achievements: what a report sends, merging with descriptions, loads and archives.

#include "players/support/LDBoardsFixture.h"

#include "ludora/host/base/SysPropertyList.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDNotificationBanners.h"
#include "ludora/players/LDPlayersArchiveClasses.h"

#include <cmath>
#include <limits>

using namespace ludora;

namespace {

// Fills in the record behind a description. The title follows from the identifier, "Q" giving
// "Title of Q", and later tests compare against that text.
Ref<LDAchievementDescription> describe(const char* identifier, bool hidden) {
    auto record = LDAchievementDescriptionInternal::internalRepresentation();
    record->identifier = identifier;
    record->title = std::string("Title of ") + identifier;
    record->hidden = hidden;
    return make<LDAchievementDescription>(record);
}

// An achievement without an identifier becomes "?", so it shows up as a mismatch in the compared
// list instead of being skipped.
std::vector<std::string> identifiers(const std::vector<Ref<LDAchievement>>& achievements) {
    std::vector<std::string> out;
    for (const auto& achievement : achievements)
        out.push_back(achievement->identifier().value_or("?"));
    return out;
}

} // namespace

TEST(LDAchievementPercent, ReportsSendAWholeNumberAtMostOneHundred) {
    struct Case {
        double percent;
        std::int32_t sent;
    };
    // The fraction is cut toward zero, not rounded: 99.999 gives 99 and -40.7 gives -40, where
    // rounding down would give -41. The top is held at 100, but negatives pass through until the
    // 32-bit minimum. NaN and the infinities need their own answers because converting them to an
    // integer is undefined in C++.
    const Case cases[] = {
        {150.0, 100},
        {100.0, 100},
        {99.999, 99},
        {-0.5, 0},
        {-40.7, -40},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), 100},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::min()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LDAchievement::reportedPercentage(c.percent), c.sent) << c.percent;
    // Completion follows the current percentage and isn't remembered: going back to 99.999 undoes
    // it, in line with the 99 that a report would send.
    auto done = make<LDAchievement>(std::optional<std::string>("a"));
    done->setPercentComplete(100.0);
    EXPECT_TRUE(done->isCompleted());
    done->setPercentComplete(99.999);
    EXPECT_FALSE(done->isCompleted());
}

TEST(LDAchievementMerge, EveryDescriptionGetsItsAchievementOrANewOne) {
    auto r = make<LDAchievement>(std::optional<std::string>("R"));
    // No description names "X", so it must be missing from both merged lists.
    auto x = make<LDAchievement>(std::optional<std::string>("X"));
    std::vector descriptions{describe("P", false), describe("Q", true), describe("R", false)};

    auto all = LDAchievement::allAchievementsForDescriptions(descriptions, {r, x});
    // The order is that of the descriptions, not of the achievements passed in.
    EXPECT_EQ(identifiers(all), (std::vector<std::string>{"P", "Q", "R"}));
    EXPECT_TRUE(all[1]->isHidden());
    EXPECT_FALSE(all[1]->lastReportedDate()) << "made from a description: never reported";
    // Compares references: the caller's own achievement is handed back, not a copy of it.
    EXPECT_EQ(all[2], r);

    // P has no achievement but isn't hidden, so it stays. Q is hidden and has none, so it drops
    // out.
    auto shown = LDAchievement::nonHiddenAchievementsForDescriptions(descriptions, {r, x});
    EXPECT_EQ(identifiers(shown), (std::vector<std::string>{"P", "R"}));
    auto q = make<LDAchievement>(std::optional<std::string>("Q"));
    EXPECT_EQ(identifiers(LDAchievement::nonHiddenAchievementsForDescriptions(descriptions, {q})),
              (std::vector<std::string>{"P", "Q", "R"}))
        << "a hidden one that was reported shows";
}

TEST(LDAchievementArchive, AchievementsAndDescriptionsComeBackWhole) {
    auto achievement = make<LDAchievement>(std::optional<std::string>("first"));
    // The fraction matters: the archive has to keep 40.5 itself, not the whole number that a
    // report would send.
    achievement->setPercentComplete(40.5);
    achievement->setHidden(true);
    achievement->setShowsCompletionBanner(true);
    // The achievement is first turned into a plain object reference, the form in which the
    // archiver's value holds it.
    std::optional<SysData> bytes = SysKeyedArchiver::archivedData(SysValue(Ref<SysObject>(achievement)));
    ASSERT_TRUE(bytes);
    auto back = SysKeyedUnarchiver::unarchive(*bytes, LDPlayersArchiveClasses())->object<LDAchievement>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->identifier(), achievement->identifier());
    EXPECT_DOUBLE_EQ(back->percentComplete(), 40.5);
    // An achievement made from an identifier carries a date even though nothing was reported,
    // unlike one made from a description in the merge test above.
    EXPECT_TRUE(back->lastReportedDate());
    EXPECT_TRUE(back->isHidden());
    EXPECT_TRUE(back->showsCompletionBanner());

    auto description = describe("first", true);
    // internal() gives the live record, so this changes the description that is archived next.
    description->internal()->maximumPoints = 25;
    bytes = SysKeyedArchiver::archivedData(SysValue(Ref<SysObject>(description)));
    ASSERT_TRUE(bytes);
    auto read = SysKeyedUnarchiver::unarchive(*bytes, LDPlayersArchiveClasses())->object<LDAchievementDescription>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title(), description->title());
    EXPECT_EQ(read->maximumPoints(), 25);
    EXPECT_TRUE(read->isHidden());
}

class LDAchievementTest : public LDBoardsTest {};

TEST_F(LDAchievementTest, AReportSendsTheTruncatedPercentage) {
    auto achievement = make<LDAchievement>(std::optional<std::string>("first"));
    // NaN is the hardest input to send: it has to arrive as the number 0 and the report must still
    // succeed.
    achievement->setPercentComplete(std::nan(""));
    bool called = false;
    achievement->reportAchievementWithCompletionHandler([&](const Ref<SysError>& error) {
        called = true;
        EXPECT_FALSE(error);
    });
    // The handler writes to locals of this test, so the test waits here for it to run before
    // reading what was sent.
    ASSERT_TRUE(LDRunMainUntil([&] { return called; }));
    SysDictionary body = LDSentBody(sent(0));
    EXPECT_EQ(sent(0).key(), "ld-submit-achievement");
    EXPECT_TRUE(body["achievement-pct"] == SysValue(0));
    EXPECT_TRUE(body["achievement-id"] == SysValue("first"));
    EXPECT_TRUE(body["is-hidden"] == SysValue(false));
}

TEST_F(LDAchievementTest, LoadsWithoutRecordsGiveNoneAndDescriptionsAreFoundByIdentifier) {
    // Answers each request with an empty list of records. The load must turn that into no list at
    // all, and without an error.
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, LDAnswerOfRecords(std::vector<Ref<LDAchievementInternal>>{}));
    });
    bool loaded = false;
    LDAchievement::loadAchievementsWithCompletionHandler([&](const auto& achievements, const Ref<SysError>& error) {
        loaded = true;
        EXPECT_FALSE(achievements);
        EXPECT_FALSE(error);
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return loaded; }));
    EXPECT_EQ(sent(0).key(), "ld-get-player-achievements");
    EXPECT_TRUE(LDSentBody(sent(0))["game"] == SysValue(LDGame::currentGame()->gameDescriptor()));

    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        // Q comes second, so a lookup that simply took the first record would fail the title
        // check.
        d.answer(r, LDAnswerOfRecords(std::vector{describe("P", false)->internal(), describe("Q", true)->internal()}));
    });
    Ref<LDAchievementDescription> found;
    bool answered = false;
    LDAchievementDescription::loadAchievementDescriptionWithIdentifierForGameWithCompletionHandler(
        "Q", nullptr, [&](const Ref<LDAchievementDescription>& description, const Ref<SysError>&) {
            answered = true;
            found = description;
        });
    ASSERT_TRUE(LDRunMainUntil([&] { return answered; }));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->title(), std::optional<std::string>("Title of Q"));
}

TEST_F(LDAchievementTest, ACompletedReportWithItsBannerShowsTheDescriptionsTitleAndAchievedText) {
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> banners;
    LDNotificationBanners::setCurrent({[&](std::optional<std::string> title, std::optional<std::string> message) {
        // The callback borrows the local list by reference, which is why the banners are set back
        // to empty at the end of the test.
        banners.emplace_back(std::move(title), std::move(message));
    }});
    auto found = describe("Q", false);
    found->internal()->achievedDescription = "You found Q";
    // The script doesn't look at the request, so the report and the lookup of the description both
    // get Q's record. For "Z" the lookup therefore succeeds but holds no match.
    daemon->setScript([found](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, LDAnswerOfRecords(std::vector{found->internal()}));
    });
    struct Case {
        const char* identifier;
        double percent;
        bool banner;
        std::size_t shown;
    };
    const Case cases[] = {
        {"Q", 100, true, 1},  // completed, banner asked for: shown
        {"Q", 99, true, 0},   // not completed
        {"Q", 100, false, 0}, // no banner asked for
        {"Z", 100, true, 0},  // no description of it
    };
    for (const Case& c : cases) {
        // The list and the request log both outlive a round, so the list is emptied and the log's
        // size is noted before each report.
        banners.clear();
        auto achievement = make<LDAchievement>(std::optional<std::string>(c.identifier));
        achievement->setPercentComplete(c.percent);
        achievement->setShowsCompletionBanner(c.banner);
        std::size_t before = daemon->requests().size();
        bool reported = false;
        achievement->reportAchievementWithCompletionHandler([&](const Ref<SysError>&) { reported = true; });
        // One request for the report, and one more for the description when a banner is wanted and
        // the percentage is complete. Q at 100 with a banner adds two, Q at 99 adds one, and Z
        // adds two although it shows nothing.
        std::size_t expectedRequests = before + 1 + (c.banner && c.percent >= 100 ? 1 : 0);
        ASSERT_TRUE(LDRunMainUntil([&] { return reported && daemon->requests().size() == expectedRequests; }));
        // Where no banner is expected this is true at once, so the drain that follows is what
        // gives an unwanted banner the chance to appear before the count.
        LDRunMainUntil([&] { return banners.size() == c.shown; });
        SysMainQueue::drain();
        ASSERT_EQ(banners.size(), c.shown) << c.identifier << " " << c.percent;
        if (c.shown) {
            EXPECT_EQ(banners[0].first, std::optional<std::string>("Title of Q"));
            EXPECT_EQ(banners[0].second, std::optional<std::string>("You found Q"));
        }
    }
    LDNotificationBanners::setCurrent({});
}
