#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Fetches the session token of the invitation in progress; the result is none when none remains.
class LDGetInviteSessionTokenDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-invite-session-token"; }
    std::optional<SysDictionary> request() const override { return std::nullopt; }
};

} // namespace ludora
