#pragma once

#include "ludora/host/base/SysValue.h"

#include <optional>
#include <string>

namespace ludora {

/// One device of a player in an invitation body: {"id", "push-token"}, each when present.
SysDictionary LDInvitationPeer(const std::optional<std::string>& playerID, const std::optional<SysData>& pushToken);

/// An invitation body: "session-token" when present, "reason" and "peers".
SysDictionary LDInvitationBody(const std::optional<SysData>& sessionToken, std::uint8_t reason, SysArray peers);

} // namespace ludora
