#pragma once

#include "ludora/multiplayer/requests/LDGetTurnBasedMatchesDataRequest.h"

#include <optional>
#include <string>

namespace ludora {

/// One match with its data, as a new match object. It is made only when the answer holds exactly one record.
class LDGetTurnBasedGameWithDetailsDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-tb-get-session"; }
    std::optional<SysDictionary> request() const override {
        SysArray identifiers;
        if (sessionID)
            identifiers.emplace_back(*sessionID);
        return SysDictionary{{"session-ids", std::move(identifiers)}, {"get-game-state", 1}};
    }
    void handleResponseFromServer(const Ref<LDResponse>& response) override {
        match = nullptr;
        if (response)
            if (const SysArray* items = response->result.array(); items && items->size() == 1)
                if (auto record = items->front().object<LDTurnBasedMatchInternal>())
                    match = make<LDTurnBasedMatch>(std::move(record));
        LDDataRequest::handleResponseFromServer(response);
    }

    std::optional<std::string> sessionID;
    Ref<LDTurnBasedMatch> match;
};

} // namespace ludora
