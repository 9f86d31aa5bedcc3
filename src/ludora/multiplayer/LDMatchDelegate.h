#pragma once

#include "ludora/host/base/SysError.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

class LDMatch;

/// A remote player's state in a match.
enum LDMatchPlayerState : std::int32_t {
    LDMatchPlayerStateUnknown = 0,
    LDMatchPlayerStateConnected = 1,
    LDMatchPlayerStateDisconnected = 2,
};

/// The game's delegate of a match, and the matchmaker screen's invite delegate. A match holds it weakly and
/// calls it on the thread on which the peer library calls the match; data and states that waited for a
/// delegate are handed over on the thread that sets it, and `matchShouldReinvitePlayer` is asked on the main
/// thread.
class LDMatchDelegate {
public:
    virtual ~LDMatchDelegate() = default;
    virtual void matchDidReceiveDataFromPlayer(const Ref<LDMatch>& match, const SysData& data,
                                               const std::string& playerID) = 0;
    virtual void matchPlayerDidChangeState(const Ref<LDMatch>& match, const std::string& playerID,
                                           LDMatchPlayerState state) {}
    /// Never called: a failed connection is reported as the player's disconnection.
    virtual void matchConnectionWithPlayerFailedWithError(const Ref<LDMatch>& match, const std::string& playerID,
                                                          const Ref<SysError>& error) {}
    virtual void matchDidFailWithError(const Ref<LDMatch>& match, const Ref<SysError>& error) {}
    /// Whether to invite back the only opponent, who left; none when the delegate does not decide.
    virtual std::optional<bool> matchShouldReinvitePlayer(const Ref<LDMatch>& match, const std::string& playerID) {
        return std::nullopt;
    }
};

} // namespace ludora
