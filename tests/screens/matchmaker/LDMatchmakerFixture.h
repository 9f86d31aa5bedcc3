#pragma once
// The fixture of the real-time matchmaker's status, play and public-screen tests: the scripted daemon
// with three friends who have profiles, a delegate that writes down what the game hears, the match log,
// and screens shown in a headless window.

#include "multiplayer/LDMatchFixture.h"
#include "multiplayer/LDTurnBasedFixture.h"
#include "screens/matchmaker/LDMatchmakerScreenSupport.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDInviteDataMessage.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerDelegate.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace ludora::test {

/// What the game hears, one line a call: "cancelled", "error 18", "match", "players G:me,G:ann",
/// "accept G:ann". It answers the optional calls as `answersMatch` and `answersPlayers` say.
class MatchmakerRecorder : public LDMatchmakerViewControllerDelegate {
public:
    void matchmakerViewControllerWasCancelled(const Ref<LDMatchmakerViewController>& screen) override {
        note("cancelled", screen);
    }
    void matchmakerViewControllerDidFailWithError(const Ref<LDMatchmakerViewController>& screen,
                                                  const Ref<SysError>& error) override {
        note("error " + std::to_string(error ? error->code() : 0), screen);
    }
    bool matchmakerViewControllerDidFindMatch(const Ref<LDMatchmakerViewController>& screen,
                                              const Ref<LDMatch>& match) override {
        if (!answersMatch)
            return false;
        found = match;
        note("match", screen);
        if (onFind)
            onFind();
        return true;
    }
    bool matchmakerViewControllerDidFindPlayers(const Ref<LDMatchmakerViewController>& screen,
                                                const std::vector<std::string>& playerIDs) override {
        if (!answersPlayers)
            return false;
        std::string line = "players ";
        for (std::size_t i = 0; i < playerIDs.size(); ++i)
            line += (i ? "," : "") + playerIDs[i];
        note(line, screen);
        return true;
    }

    bool answersMatch = true;
    bool answersPlayers = true;
    /// Run inside the match call, as a game that lets the screen go there.
    std::function<void()> onFind;
    Ref<LDMatch> found;
    std::vector<std::string> lines;
    /// The public screen of each call.
    std::vector<Ref<LDMatchmakerViewController>> screens;

private:
    void note(std::string line, const Ref<LDMatchmakerViewController>& screen) {
        lines.push_back(std::move(line));
        screens.push_back(screen);
    }
};

/// The headers of the invite-data messages that a match end's invite delegate received from `from`.
class InviteDataRecorder : public LDMatchDelegate {
public:
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>&, const SysData& data, const std::string& playerID) override {
        std::lock_guard guard(_lock);
        if (data.size() >= 4)
            _headers.push_back(playerID + " " + std::to_string(data.data()[0]));
    }
    std::vector<std::string> headers() {
        std::lock_guard guard(_lock);
        return _headers;
    }
    std::size_t count(const std::string& line) {
        auto all = headers();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), line));
    }
    bool waitFor(const std::string& line) {
        return mainQueueUntil([&] { return count(line) > 0; });
    }

private:
    std::mutex _lock;
    std::vector<std::string> _headers;
};

class LDMatchmakerScreensTest : public LDTurnBasedTest {
protected:
    void SetUp() override {
        LDTurnBasedTest::SetUp();
        LDMatchmaker::sharedMatchmaker()->setInviteHandler(nullptr);
        answerRequests();
        auto lines = _lines;
        SysLog::setSink([lines](std::string_view line) {
            std::lock_guard guard(lines->lock);
            lines->text.emplace_back(line);
        });
        LDLogSetBitsForTesting(LDLogBitError | LDLogBitMatch);
        LDSConnectivitySettings::setLoopbackOnly(true);
        LDSConnectivitySettings::setDirectLinksBlocked(false);
        LDSConnectivitySettings::setClientOptions({});
    }
    void TearDown() override {
        screen = nullptr;
        navigation = nullptr;
        LDMatchmaker::sharedMatchmaker()->cancel();
        settle();
        SysLog::setSink(nullptr);
        LDLogSetBitsForTesting(0);
        LDLocalPlayer::localPlayer()->setInviteStatus(0);
        // A held search would stay in the request queue for the rest of the process, and every
        // later wait for an idle queue would run to its end: it ends here, refused.
        holdingSearches->store(false);
        for (const auto& search : _held->take())
            daemon->answer(search, LDAnswerOfError(static_cast<std::int64_t>(LDErrorCode::Cancelled)));
        LDTurnBasedTest::TearDown();
    }
    /// Profiles for ann, bob and cat, pushes on; searches ("ld-request-match") stay unanswered while
    /// `holdingSearches` is set.
    void answerRequests() {
        auto profiles =
            std::vector{playerRecord("G:ann", "ann"), playerRecord("G:bob", "bob"), playerRecord("G:cat", "cat")};
        auto holding = holdingSearches;
        auto held = _held;
        daemon->setScript([profiles, holding, held](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            const std::string key = r.key();
            if (key == "ld-request-match" && holding->load()) {
                held->add(r);
                return;
            }
            if (key == "ld-get-friend-player-ids")
                d.answer(r, resultAnswer(SysArray{"G:ann", "G:bob", "G:cat"}));
            else if (key == "ld-get-profile-info")
                d.answer(r, LDAnswerOfRecords(profiles));
            else if (key == "ld-get-flow-rate")
                d.answer(r, resultAnswer(SysValue(0)));
            else if (key == "LDIsPushEnabledRequest")
                d.answer(r, resultAnswer(SysValue(true)));
            else
                d.answer(r, resultAnswer("ok"));
        });
    }
    /// The screen at the root of a navigation stack in the window, its first loads answered.
    Ref<LDMatchmakerViewControllerPrivate> show(Ref<LDMatchmakerViewControllerPrivate> made) {
        screen = std::move(made);
        screen->setDelegate(game);
        navigation = make<SysNavigationController>(screen);
        driver.window()->setRootViewController(navigation);
        settle();
        return screen;
    }
    Ref<LDMatchmakerViewControllerPrivate> showInviting(std::uint32_t min, std::uint32_t max) {
        return show(make<LDMatchmakerViewControllerPrivate>(request(min, max)));
    }
    /// An invited screen whose inviter is ann.
    Ref<LDMatchmakerViewControllerPrivate> showInvited(bool hosted = false) {
        auto invite = make<LDInvite>();
        invite->setInvitingPlayer(somebody("ann"));
        invite->setInviter(std::string("G:ann"));
        invite->setHosted(hosted);
        return show(make<LDMatchmakerViewControllerPrivate>(invite));
    }
    /// Lets the requests sent so far be answered (all but the held searches) and the screens' clock run.
    void settle() {
        // The players of a handed-in match are made on a worker after their request has finished: an empty
        // request queue alone does not mean that they are seated.
        auto answered = [this, held = _held] {
            return LDDataRequest::requestQueue()->operationCount() <= held->count() &&
                   (!screen || !screen->loadingExistingPlayers() || screen->hasEnded());
        };
        for (int i = 0; i < 4; ++i) {
            LDRunMainUntil(answered);
            driver.advance(0.4);
        }
        driver.render();
    }
    /// Lets the main queue run what the match's threads handed it.
    static void drain() {
        for (int i = 0; i < 3; ++i)
            SysMainQueue::drain();
    }
    /// "me:8" for the local player, "-" for an empty slot, else the alias and status.
    std::vector<std::string> slots() const {
        std::vector<std::string> names;
        for (const auto& slot : screen->invitedFriends()) {
            if (slot == screen->emptyPlayer())
                names.push_back("-");
            else
                names.push_back((slot->isLocalPlayer() ? std::string("me") : slot->alias().value_or("?")) + ":" +
                                std::to_string(slot->inviteStatus()));
        }
        return names;
    }
    /// Puts `player` into the first empty slot, or at the end, in `status`.
    void seat(const Ref<LDPlayer>& player, LDInviteStatus status) {
        test::seat(screen, player, status);
        driver.render();
    }
    /// A message of the match as the screen reads it on the main thread.
    void receive(const SysData& data, const std::string& from) { screen->receiveInviteDataFromPlayer(data, from); }
    static SysData word(std::int32_t header) {
        return LDInviteDataMessage::headerOnly(LDInviteDataMessageType(header));
    }
    static SysData withCount(std::int32_t header, std::uint32_t count) {
        SysData data = word(header);
        for (int i = 0; i < 4; ++i)
            data.bytes.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
        return data;
    }
    bool logContains(std::string_view text) const {
        std::lock_guard guard(_lines->lock);
        for (const auto& line : _lines->text)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    void clearLog() {
        std::lock_guard guard(_lines->lock);
        _lines->text.clear();
    }
    std::size_t sentCount(const std::string& key) const {
        auto keys = keysSent();
        return static_cast<std::size_t>(std::count(keys.begin(), keys.end(), key));
    }

    SysUIDriver driver;
    Ref<LDMatchmakerViewControllerPrivate> screen;
    Ref<SysNavigationController> navigation;
    std::shared_ptr<MatchmakerRecorder> game = std::make_shared<MatchmakerRecorder>();
    std::shared_ptr<std::atomic<bool>> holdingSearches = std::make_shared<std::atomic<bool>>(false);

private:
    struct Lines {
        mutable std::mutex lock;
        std::vector<std::string> text;
    };
    /// The searches that the daemon holds unanswered.
    class Held {
    public:
        void add(const LDScriptedDaemon::Request& request) {
            std::lock_guard guard(_lock);
            _requests.push_back(request);
        }
        std::size_t count() {
            std::lock_guard guard(_lock);
            return _requests.size();
        }
        std::vector<LDScriptedDaemon::Request> take() {
            std::lock_guard guard(_lock);
            return std::exchange(_requests, {});
        }

    private:
        std::mutex _lock;
        std::vector<LDScriptedDaemon::Request> _requests;
    };
    std::shared_ptr<Lines> _lines = std::make_shared<Lines>();
    std::shared_ptr<Held> _held = std::make_shared<Held>();
};

} // namespace ludora::test
