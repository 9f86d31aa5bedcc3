// The turn-based event handler: each kind of event, the internal notice, and when it looks again.

#include "multiplayer/LDTurnBasedFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/multiplayer/LDTurnBasedEventHandler.h"
#include "ludora/players/LDMultiplayerLink.h"

using namespace ludora;

namespace {

class RecordingDelegate : public LDTurnBasedEventHandlerDelegate {
public:
    void handleInviteFromArenet(const std::vector<std::string>& playerIDs) override { invited.push_back(playerIDs); }
    void handleTurnEventForMatch(const Ref<LDTurnBasedMatch>& match) override { turns.push_back(match); }
    void handleMatchEnded(const Ref<LDTurnBasedMatch>& match) override { ended.push_back(match); }

    std::vector<std::vector<std::string>> invited;
    std::vector<Ref<LDTurnBasedMatch>> turns;
    std::vector<Ref<LDTurnBasedMatch>> ended;
};

/// A delegate that answers none of the calls.
class SilentDelegate : public LDTurnBasedEventHandlerDelegate {};

} // namespace

class LDTurnBasedEventHandlerTest : public LDTurnBasedTest {
protected:
    void SetUp() override {
        LDTurnBasedTest::SetUp();
        notices = 0;
        _observer = SysNotificationCenter::defaultCenter().addObserver(
            LDInternalTurnBasedGameEventNotification, nullptr, [this](const SysNotification&) { ++notices; });
    }
    void TearDown() override {
        handler()->setDelegate(nullptr);
        _observer = {};
        LDTurnBasedTest::TearDown();
    }
    static Ref<LDTurnBasedEventHandler> handler() { return LDTurnBasedEventHandler::sharedTurnBasedEventHandler(); }

    /// The daemon hands out `events` one after another, then none; the matches load unless `failLoads`.
    void serveEvents(std::vector<SysValue> events, bool failLoads = false, bool failAccepts = false,
                     SysValue playersToInvite = {}) {
        auto queue = std::make_shared<std::vector<SysValue>>(std::move(events));
        auto lock = std::make_shared<std::mutex>();
        answerByKey([=](const std::string& key, const SysDictionary& body) -> Ref<LDResponse> {
            if (key == "ld-get-accepted-turnbased-event") {
                std::lock_guard guard(*lock);
                if (queue->empty())
                    return LDResponse::response();
                auto event = queue->front();
                queue->erase(queue->begin());
                return resultAnswer(event);
            }
            if (key == "ld-tb-get-session") {
                if (failLoads)
                    return LDAnswerOfError(3);
                auto identifier = *(*SysValue(body)["session-ids"]->array())[0].string();
                return LDAnswerOfRecords(std::vector{LDMatchRecord(identifier, {{"G:me", "Invited"}, {"G:b"}})});
            }
            if (key == "ld-tb-accept")
                return failAccepts ? LDAnswerOfError(17) : LDResponse::response();
            if (key == "ld-get-players-to-invite")
                return playersToInvite.isNull() ? LDResponse::response() : resultAnswer(playersToInvite);
            return nullptr;
        });
    }
    static std::size_t count(const std::string& key) {
        std::size_t found = 0;
        for (const auto& sentKey : keysSent())
            found += sentKey == key;
        return found;
    }
    static SysValue event(const char* match, std::int64_t command) {
        return SysDictionary{{"match-id", match}, {"command", command}};
    }

    int notices = 0;

private:
    SysSubscription _observer;
};

TEST_F(LDTurnBasedEventHandlerTest, WithoutADelegateNothingIsSent) {
    handler()->setDelegate(nullptr);
    handler()->lookForEvent();
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(daemon->requests().empty());
}

TEST_F(LDTurnBasedEventHandlerTest, ATurnAndAnEndReachTheDelegateAfterTheNotice) {
    auto delegate = std::make_shared<RecordingDelegate>();
    serveEvents({event("S1", 81)});
    handler()->setDelegate(delegate);
    ASSERT_TRUE(LDRunMainUntil([&] { return delegate->turns.size() == 1; }));
    EXPECT_EQ(delegate->turns[0]->matchID(), "S1");
    EXPECT_EQ(notices, 1);
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(count("ld-get-accepted-turnbased-event"), 1u) << "a turn does not look again";

    serveEvents({event("S2", 82), event("S3", 85)});
    handler()->lookForEvent();
    ASSERT_TRUE(LDRunMainUntil([&] { return delegate->ended.size() == 1; }));
    EXPECT_EQ(delegate->ended[0]->matchID(), "S2");
    handler()->lookForEvent();
    ASSERT_TRUE(LDRunMainUntil([&] { return delegate->turns.size() == 2; }));
    EXPECT_EQ(delegate->turns[1]->matchID(), "S3") << "85 is reported as a turn";
    EXPECT_EQ(notices, 3);
}

TEST_F(LDTurnBasedEventHandlerTest, TheNoticeComesAlsoForADelegateThatAnswersNothing) {
    auto silent = std::make_shared<SilentDelegate>();
    serveEvents({event("S1", 81)});
    handler()->setDelegate(silent);
    EXPECT_TRUE(LDRunMainUntil([&] { return notices == 1; }));
}

TEST_F(LDTurnBasedEventHandlerTest, IgnoredCommandsAndFailedLoadsEndTheChainQuietly) {
    auto delegate = std::make_shared<RecordingDelegate>();
    serveEvents({event("S1", 83)});
    handler()->setDelegate(delegate);
    ASSERT_TRUE(LDRunMainUntil([&] { return count("ld-tb-get-session") == 1; }));
    LDRunMainFor(std::chrono::milliseconds(50));

    serveEvents({event("S2", 81)}, true);
    handler()->lookForEvent();
    ASSERT_TRUE(LDRunMainUntil([&] { return count("ld-tb-get-session") == 2; }));
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(delegate->turns.empty());
    EXPECT_EQ(count("ld-get-accepted-turnbased-event"), 2u);
}

TEST_F(LDTurnBasedEventHandlerTest, AnAcceptedInvitationIsAcceptedReportedAndFollowedByAnotherLook) {
    auto delegate = std::make_shared<RecordingDelegate>();
    serveEvents({event("S1", 80)});
    handler()->setDelegate(delegate);
    ASSERT_TRUE(LDRunMainUntil([&] { return delegate->turns.size() == 1; }));
    EXPECT_EQ(count("ld-tb-accept"), 1u);
    EXPECT_EQ(count("ld-tb-get-session"), 2u) << "the match is loaded again after the accept";
    EXPECT_TRUE(LDRunMainUntil([&] { return count("ld-get-accepted-turnbased-event") == 2; }));

    // A failed accept: no notice, no call, and still another look.
    serveEvents({event("S2", 80)}, false, true);
    handler()->lookForEvent();
    ASSERT_TRUE(LDRunMainUntil([&] { return count("ld-get-accepted-turnbased-event") == 4; }));
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(delegate->turns.size(), 1u);
    EXPECT_EQ(notices, 1);
}

TEST_F(LDTurnBasedEventHandlerTest, PlayersToInviteReachTheDelegateAndTheHandlerLooksAgain) {
    auto delegate = std::make_shared<RecordingDelegate>();
    serveEvents({}, false, false, SysArray{"G:x", "G:y"});
    handler()->setDelegate(delegate);
    ASSERT_TRUE(LDRunMainUntil([&] { return !delegate->invited.empty(); }));
    EXPECT_EQ(delegate->invited[0], (std::vector<std::string>{"G:x", "G:y"}));
    EXPECT_TRUE(LDRunMainUntil([&] { return count("ld-get-accepted-turnbased-event") >= 2; }));
    // Without players to invite the look-up stops: two more requests at most, then quiet.
    serveEvents({});
    handler()->lookForEvent();
    ASSERT_TRUE(LDRunMainUntil([&] { return count("ld-get-players-to-invite") >= 3; }));
    LDRunMainFor(std::chrono::milliseconds(100));
    auto settled = daemon->requests().size();
    LDRunMainFor(std::chrono::milliseconds(100));
    EXPECT_EQ(daemon->requests().size(), settled);
}

TEST_F(LDTurnBasedEventHandlerTest, ADelegateThatHasGoneIsForgotten) {
    auto delegate = std::make_shared<RecordingDelegate>();
    struct Held {
        std::mutex lock;
        std::vector<LDScriptedDaemon::Request> requests;
    };
    auto held = std::make_shared<Held>();
    daemon->setScript([held](LDScriptedDaemon&, const LDScriptedDaemon::Request& r) {
        std::lock_guard guard(held->lock);
        held->requests.push_back(r);
    });
    handler()->setDelegate(delegate);
    // The daemon counts a request before its script keeps it: wait until it is kept, and only then
    // put the next script in place, or that one would answer it.
    auto kept = [&] {
        std::lock_guard guard(held->lock);
        return !held->requests.empty();
    };
    ASSERT_TRUE(LDRunMainUntil(kept));
    delegate.reset();
    EXPECT_FALSE(handler()->delegate());
    serveEvents({});
    LDScriptedDaemon::Request first;
    {
        std::lock_guard guard(held->lock);
        first = held->requests.at(0);
    }
    daemon->answer(first, resultAnswer(event("S1", 81)));
    // The event's match still loads, but nobody is called, and nothing crashes.
    ASSERT_TRUE(LDRunMainUntil([&] { return count("ld-tb-get-session") == 1; }));
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(notices, 1);
    handler()->lookForEvent();
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(count("ld-get-accepted-turnbased-event"), 1u) << "no delegate, no look";
}

TEST_F(LDTurnBasedEventHandlerTest, TheLocalPlayersNoticesReachTheSharedHandler) {
    handler();
    auto look = LDMultiplayerLink::current().lookForEvent;
    ASSERT_TRUE(look);
    auto delegate = std::make_shared<RecordingDelegate>();
    serveEvents({});
    handler()->setDelegate(delegate);
    ASSERT_TRUE(LDRunMainUntil([&] { return count("ld-get-players-to-invite") == 1; }));
    serveEvents({event("S4", 81)});
    look();
    ASSERT_TRUE(LDRunMainUntil([&] { return delegate->turns.size() == 1; }));
}
