#pragma once

#include "ludora/host/base/SysQueue.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchKeys.h"
#include "ludora/peer/LDSConnectivitySettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ludora::test {

/// Lets the main queue run until `done`, which other threads make true, or until the deadline.
inline bool mainQueueUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds deadline = std::chrono::seconds(15)) {
    auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        SysMainQueue::runOnce(std::chrono::milliseconds(5));
    }
    return true;
}

/// A match delegate that writes down what it hears, one line each: "state PLAYER 1", "data PLAYER TEXT".
class MatchRecorder : public LDMatchDelegate {
public:
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>&, const SysData& data, const std::string& playerID) override {
        add("data " + playerID + " " + std::string(data.view()));
    }
    void matchPlayerDidChangeState(const Ref<LDMatch>&, const std::string& playerID,
                                   LDMatchPlayerState state) override {
        add("state " + playerID + " " + std::to_string(state));
    }
    std::optional<bool> matchShouldReinvitePlayer(const Ref<LDMatch>&, const std::string& playerID) override {
        add("reinvite? " + playerID);
        return reinviteAnswer;
    }

    /// What `matchShouldReinvitePlayer` answers.
    std::optional<bool> reinviteAnswer = false;

    std::vector<std::string> lines() {
        std::lock_guard guard(_lock);
        return _lines;
    }
    std::size_t count(const std::string& line) {
        auto all = lines();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), line));
    }
    bool waitFor(const std::string& line, std::chrono::milliseconds deadline = std::chrono::seconds(15)) {
        return mainQueueUntil([&] { return count(line) > 0; }, deadline);
    }
    void clear() {
        std::lock_guard guard(_lock);
        _lines.clear();
    }

private:
    void add(std::string line) {
        std::lock_guard guard(_lock);
        _lines.push_back(std::move(line));
    }
    std::mutex _lock;
    std::vector<std::string> _lines;
};

/// One device's end of a match between players of one test process.
struct MatchEnd {
    std::string player;
    Ref<LDMatch> match;
    SysData blob;
    std::shared_ptr<MatchRecorder> recorder = std::make_shared<MatchRecorder>();

    explicit MatchEnd(std::string id)
        : player(std::move(id))
        , match(make<LDMatch>(player)) {
        bool answered = false;
        match->getLocalConnectionDataWithCompletionHandler([&](std::optional<SysData> data, Ref<SysError>) {
            blob = data.value_or(SysData());
            answered = true;
        });
        SysMainQueue::runUntil([&] { return answered; }, std::chrono::seconds(5));
    }
    /// The dictionary a matchmaker would hand the other side.
    SysDictionary peerDictionary() const {
        return {{LDMatchPeerIDKey, player},
                {LDMatchPeerBlobKey, blob},
                {LDMatchSessionTokenKey, SysData::fromString("match-token")}};
    }
    void connect(const MatchEnd& other, std::uint8_t version = 1) {
        match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket(
            {other.peerDictionary()}, version, SysData::fromString("match-token"), std::nullopt);
    }
    bool waitConnected(const MatchEnd& other) {
        return mainQueueUntil([&] { return match->connected(other.player); });
    }
    std::string peerOf(const MatchEnd& other) const { return match->peerFromPlayer(other.player).value_or(""); }
};

class LDMatchTest : public testing::Test {
protected:
    void SetUp() override {
        // A match that loses its only opponent loads players; no real daemon may start for that here.
        setenv("LUDORA_ARENAD", "/nonexistent", 1);
        LDSConnectivitySettings::setLoopbackOnly(true);
        LDSConnectivitySettings::setDirectLinksBlocked(false);
        LDSConnectivitySettings::setClientOptions({});
    }
};

} // namespace ludora::test
