#pragma once

// The bench account's player: signing it in as a game and reporting its scores, outside what a benchmark
// measures.

#include "BenchProcesses.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysError.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDScore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora::bench {

/// What a sign-in or a report answered: none when no answer came in time, else its error (null when it
/// succeeded).
using BenchAnswer = std::optional<Ref<SysError>>;

/// Starts an operation with a handler for its error and runs the main queue until the handler is called.
template <class Start> BenchAnswer awaitBenchAnswer(Start start) {
    Ref<SysError> failure;
    bool answered = false;
    start([&](const Ref<SysError>& error) {
        failure = error;
        answered = true;
    });
    if (!runMainQueueUntil([&] { return answered; }))
        return std::nullopt;
    return failure;
}

/// Makes this process the game `bundleID`, version 1.0, and signs `account` in with `password`.
inline BenchAnswer benchSignIn(const std::string& bundleID, const std::string& account, const std::string& password) {
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, bundleID);
    bundle->setInfoDictionaryValue(SysBundleVersionKey, "1.0");
    return awaitBenchAnswer([&](auto handler) {
        LDLocalPlayer::localPlayer()->authenticateExistingAccountPasswordCompletionHandler(account, password,
                                                                                           std::move(handler));
    });
}

/// Reports `value` on the leaderboard `category` for the signed-in player.
inline BenchAnswer benchReportScore(const std::string& category, std::int64_t value) {
    auto score = make<LDScore>(category);
    score->setValue(value);
    return awaitBenchAnswer([&](auto handler) { score->reportScoreWithCompletionHandler(std::move(handler)); });
}

} // namespace ludora::bench
