#pragma once

#include "ludora/players/requests/LDSetPlayerDataRequest.h"

namespace ludora {

/// Adds an e-mail address to the account.
class LDAddEmailRequest : public LDSetPlayerDataRequest {
public:
    std::optional<std::string> email;

    std::string key() const override { return "ld-add-email"; }
    std::optional<SysDictionary> request() const override {
        SysDictionary body;
        if (email)
            body["email"] = *email;
        return body;
    }
};

} // namespace ludora
