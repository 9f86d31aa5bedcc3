/*
 * Turns a session's callbacks into lines of text that a test can wait for, count and compare. Each
 * callback builds its line and hands it to `add`, which stores it under the lock and notes the
 * thread it came on. The queries copy the lines under the same lock and search the copy, so
 * callbacks may go on arriving meanwhile.
 */
#pragma once

#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDSessionDelegate.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace ludora::test {

/// A session delegate and data handler that writes down what it hears, one line each:
/// "state PEER 2", "request PEER", "failed PEER 30502", "busy PEER", "data PEER TEXT", "relay PEER KEY".
class LDSRecorder : public LDSessionPrivateDelegate, public LDSessionDataReceiveHandler {
public:
    // The state is written as its number, so a test compares with "2" and not with a name.
    void sessionPeerDidChangeState(const Ref<LDSession>&, const std::string& peer,
                                   LDPeerConnectionState state) override {
        add("state " + peer + " " + std::to_string(state));
    }
    void sessionDidReceiveConnectionRequestFromPeer(const Ref<LDSession>&, const std::string& peer) override {
        add("request " + peer);
    }
    void sessionConnectionWithPeerFailedWithError(const Ref<LDSession>&, const std::string& peer,
                                                  const Ref<SysError>& error) override {
        // A missing error gives "failed PEER none".
        add("failed " + peer + " " + (error ? std::to_string(error->code()) : std::string("none")));
    }
    void sessionDidFailWithError(const Ref<LDSession>&, const Ref<SysError>&) override { add("session failed"); }
    void sessionPeerDidBecomeBusy(const Ref<LDSession>&, const std::string& peer) override { add("busy " + peer); }
    void sessionInitiateRelayForPeer(const Ref<LDSession>&, const SysDictionary& relay,
                                     const std::string& peer) override {
        // Only the first key is written; an empty relay leaves the line ending in a space. `add`
        // takes the lock itself, so it has to be called before the guard below: the mutex isn't
        // recursive.
        add("relay " + peer + " " + (relay.empty() ? std::string() : relay.begin()->first));
        std::lock_guard guard(_lock);
        lastRelay = relay;
    }
    void receiveDataFromPeerInSessionContext(const SysData& data, const std::string& peer, const Ref<LDSession>&,
                                             void*) override {
        // An empty message gives "data PEER " with the space at the end.
        add("data " + peer + " " + std::string(data.view()));
    }

    std::vector<std::string> lines() {
        std::lock_guard guard(_lock);
        return _lines;
    }
    // Compares whole lines: "state ann 2" doesn't match "state ann 20".
    bool has(const std::string& line) {
        auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    std::size_t count(const std::string& line) {
        auto all = lines();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), line));
    }
    /// Lets the main queue run (nearby sessions call back there) until `line` is heard.
    bool waitFor(const std::string& line, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        return SysMainQueue::runUntil([&] { return has(line); }, deadline);
    }
    // Forgets the lines only; `lastRelay` and the note about threads stay.
    void clear() {
        std::lock_guard guard(_lock);
        _lines.clear();
    }
    /// Whether calls came on the main thread only.
    bool onlyMainThread() {
        std::lock_guard guard(_lock);
        return _mainOnly;
    }

    SysDictionary lastRelay;

private:
    void add(std::string line) {
        std::lock_guard guard(_lock);
        // Once false it stays false, so one call from another thread is enough to show.
        _mainOnly &= SysQueue::isMainThread();
        _lines.push_back(std::move(line));
    }
    std::mutex _lock;
    std::vector<std::string> _lines;
    bool _mainOnly = true;
};

} // namespace ludora::test
