#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Sends digests of the address book's e-mail addresses for matching with players.
class LDSendContactsDataRequest : public LDDataRequest {
public:
    std::optional<SysArray> emailsAdded;
    std::optional<SysArray> emailsRemoved;
    bool shouldSaveForRecommendations = false;
    bool shouldReturnNetworkIDs = false;

    std::string key() const override { return "ld-send-contacts"; }
    /// Empty unless both lists are set.
    std::optional<SysDictionary> request() const override {
        SysDictionary body;
        if (!emailsAdded || !emailsRemoved)
            return body;
        body["added-emails"] = *emailsAdded;
        body["removed-emails"] = *emailsRemoved;
        body["persist"] = shouldSaveForRecommendations;
        body["return-player-ids"] = shouldReturnNetworkIDs;
        body["emails-hashed"] = true;
        return body;
    }
    bool authenticationRequired() const override { return false; }
};

} // namespace ludora
