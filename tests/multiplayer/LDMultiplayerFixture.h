#pragma once

// The fixture of the matchmaker's and the invites' tests: the scripted daemon,
// a signed-in local player, the shared matchmaker, and the match log lines.

#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/multiplayer/LDMatchmaker.h"

#include <mutex>

namespace ludora {

inline constexpr const char* LDMultiplayerLocalPlayerID = "G:me";

class LDMultiplayerTest : public LDLocalPlayerFixture {
protected:
    void SetUp() override {
        LDLocalPlayerFixture::SetUp();
        LDMatchmaker::sharedMatchmaker()->setInviteHandler(nullptr);
        reachDaemon();
        if (!LDLocalPlayer::localPlayer()->isAuthenticated())
            signIn(playerRecord(LDMultiplayerLocalPlayerID, "Me"));
        idle();
        daemon->clearRequests();
        auto lines = _lines;
        SysLog::setSink([lines](std::string_view line) {
            std::lock_guard guard(lines->lock);
            lines->text.emplace_back(line);
        });
        LDLogSetBitsForTesting(LDLogBitError | LDLogBitMatch);
    }
    void TearDown() override {
        LDMatchmaker::sharedMatchmaker()->setInviteHandler(nullptr);
        LDMatchmaker::sharedMatchmaker()->cancel();
        idle();
        SysLog::setSink(nullptr);
        LDLogSetBitsForTesting(0);
        LDLocalPlayerFixture::TearDown();
    }

    /// The first request of a suite may find an old daemon gone (error 1); the next meets this one.
    void reachDaemon() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            bool answered = false;
            Ref<SysError> error;
            LDMatchmaker::sharedMatchmaker()->loadConnectivitySettingsWithCompletionHandler(
                [&](const Ref<SysError>& e) {
                    answered = true;
                    error = e;
                });
            if (!LDRunMainUntil([&] { return answered; }) || !error)
                return;
        }
    }

    /// Runs the main queue until no request is on its way.
    static void idle() {
        LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
        LDRunMainFor(std::chrono::milliseconds(20));
    }

    /// The keys of the requests that the daemon has seen, in order.
    static std::vector<std::string> keysSeen() {
        std::vector<std::string> keys;
        for (const auto& request : daemon->requests())
            keys.push_back(request.key());
        return keys;
    }

    /// The log lines written since the test began.
    std::vector<std::string> logLines() const {
        std::lock_guard guard(_lines->lock);
        return _lines->text;
    }
    bool logContains(std::string_view text) const {
        for (const auto& line : logLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    struct Lines {
        mutable std::mutex lock;
        std::vector<std::string> text;
    };
    std::shared_ptr<Lines> _lines = std::make_shared<Lines>();
};

/// An answer whose result is `result`.
inline Ref<LDResponse> LDAnswerWithResult(SysValue result) {
    auto answer = LDResponse::response();
    answer->result = std::move(result);
    return answer;
}

} // namespace ludora
