#pragma once

#include "ludora/players/requests/LDSetPlayerDataRequest.h"

namespace ludora {

/// Sets the status text. An underage player's status is refused here with error 14.
class LDSetStatusRequest : public LDSetPlayerDataRequest {
public:
    std::optional<std::string> status;

    std::string key() const override { return "ld-set-player-status"; }
    std::optional<SysDictionary> request() const override {
        SysDictionary body;
        if (status)
            body["player-status"] = *status;
        return body;
    }
    void send() override;
};

} // namespace ludora
