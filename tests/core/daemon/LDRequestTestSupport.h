#pragma once

// Request classes, a sign-in state and helpers shared by the request tests.

#include "ludora/core/LDLog.h"
#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysQueue.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace ludora {

/// A request of the tests' own, with the flags a test sets.
class LDTestRequest : public LDDataRequest {
public:
    std::string name = "test-request";
    bool needsSignIn = false;
    bool inBackground = false;
    bool ordered = false;
    std::optional<SysDictionary> body = SysDictionary{};
    std::atomic<int> serverHandlings{0};

    std::string key() const override { return name; }
    std::optional<SysDictionary> request() const override { return body; }
    bool authenticationRequired() const override { return needsSignIn; }
    bool shouldProcessInBackground() const override { return inBackground; }
    bool keepsSendOrder() const override { return ordered; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override {
        ++serverHandlings;
        LDDataRequest::handleResponseFromServer(response);
    }
    using LDDataRequest::addToQueue;
};

/// What a request's handler saw.
struct LDHandlerRecord {
    std::vector<Ref<LDResponse>> answers;
    bool onMainThread = true;

    LDDataRequest::CompletionHandler handler() {
        return [this](const Ref<LDResponse>& response) {
            onMainThread = onMainThread && SysQueue::isMainThread();
            answers.push_back(response);
        };
    }
    std::int64_t errorCode(std::size_t index = 0) const {
        return index < answers.size() && answers[index]->error ? answers[index]->error->code() : 0;
    }
    /// Sends `request` with its answers coming here, and runs the main queue until the first one has (as
    /// `LDRunMainUntil` does); false when none came.
    bool sendAndWait(const Ref<LDDataRequest>& request);
};

class LDTestAuthentication : public LDPlayerAuthentication {
public:
    std::atomic<bool> authenticated{false};
    std::atomic<bool> authenticating{false};
    Ref<SysObject> player = make<SysObject>();

    bool isAuthenticated() const override { return authenticated; }
    bool isAuthenticating() const override { return authenticating; }
    Ref<SysObject> notificationObject() const override { return player; }
};

/// Runs the main queue until `done` answers true, at most five seconds. `done` may
/// also turn true through work of other threads, so it is asked at least every 5 ms.
inline bool LDRunMainUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        SysMainQueue::runOnce(std::chrono::milliseconds(5));
    }
    return true;
}

inline bool LDHandlerRecord::sendAndWait(const Ref<LDDataRequest>& request) {
    request->setCompletionBlock(handler());
    request->send();
    return LDRunMainUntil([&] { return !answers.empty(); });
}

/// The lines that the log writes from its making until `stop` (or its end), with the log's `bits` turned on.
/// The bits stay as they are afterwards.
class LDLogCapture {
public:
    explicit LDLogCapture(std::uint32_t bits) {
        LDLogSetBitsForTesting(bits);
        SysLog::setSink([this](std::string_view line) {
            std::lock_guard guard(_lock);
            _lines.emplace_back(line);
        });
    }
    ~LDLogCapture() { stop(); }
    LDLogCapture(const LDLogCapture&) = delete;
    LDLogCapture& operator=(const LDLogCapture&) = delete;

    void stop() { SysLog::setSink(nullptr); }
    std::vector<std::string> lines() const {
        std::lock_guard guard(_lock);
        return _lines;
    }

private:
    mutable std::mutex _lock;
    std::vector<std::string> _lines;
};

/// Runs the main queue for a short while, for tests that show that something does not happen.
inline void LDRunMainFor(std::chrono::milliseconds duration) {
    auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
        SysMainQueue::runOnce(std::chrono::milliseconds(5));
}

} // namespace ludora
