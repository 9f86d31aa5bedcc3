#pragma once

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDResponse.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The answer of the sign-in requests; its result is the signed-in player's record with its friends.
class LDAuthenticateResponse : public LDRecordClass<LDAuthenticateResponse, LDResponse> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// A new empty answer.
    static Ref<LDAuthenticateResponse> response() { return make<LDAuthenticateResponse>(); }
    /// An empty answer that carries `error`.
    static Ref<LDAuthenticateResponse> responseWithError(Ref<SysError> error) {
        auto answer = response();
        answer->error = std::move(error);
        return answer;
    }

    std::string description() const override;

    std::optional<std::string> accountName;
    std::optional<std::string> playerID;
    std::optional<std::string> authToken;         // for web requests
    Ref<LDGameInternal> game;                     // the game that signed in
    std::optional<SysDictionary> alertDictionary; // an alert that the service asks the library to show
    bool sandboxed = false;                       // the game runs against the service's test environment
    bool loginDisabled = false;                   // sign-in prompts are switched off for this game
    bool shouldUsePipelining = false;             // web requests may use pipelining
    std::uint32_t maxPlayersP2P = 0;
    std::uint32_t maxPlayersHosted = 0;
    std::uint32_t maxPlayersTurnBased = 0;
};

} // namespace ludora
