#pragma once

#include "ludora/multiplayer/requests/LDRemovePlayersFromGameInviteDataRequest.h"

namespace ludora {

/// The same withdrawal once the invitation is complete: the header says "cancel".
class LDCancelGameInviteDataRequest : public LDRemovePlayersFromGameInviteDataRequest {
public:
    std::optional<SysDictionary> header() const override {
        std::optional<SysDictionary> header = LDRemovePlayersFromGameInviteDataRequest::header();
        (*header)["cancel"] = true;
        return header;
    }
};

} // namespace ludora
