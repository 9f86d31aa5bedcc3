#pragma once

#include "ludora/multiplayer/requests/LDGetTurnBasedMatchesDataRequest.h"

namespace ludora {

/// Reloads one match with its data; the answer's first record becomes the match's own.
class LDGetTurnBasedGameDataRequest : public LDGetTurnBasedMatchesDataRequest {
public:
    std::string key() const override { return "ld-tb-get-session"; }
    std::optional<SysDictionary> request() const override {
        SysArray identifiers;
        if (match && match->matchID())
            identifiers.emplace_back(*match->matchID());
        return SysDictionary{{"session-ids", std::move(identifiers)}, {"get-game-state", 1}};
    }
    void handleResponseFromServer(const Ref<LDResponse>& response) override {
        auto records = recordsOf(response);
        if (match && !records.empty())
            match->setInternal(records.front());
        LDGetTurnBasedMatchesDataRequest::handleResponseFromServer(response);
    }

    Ref<LDTurnBasedMatch> match;
};

} // namespace ludora
