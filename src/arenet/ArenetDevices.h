#pragma once

// The devices of each account. A device is known by the identifier arenad sends
// and, to other players, by a push token that the service makes for it once and
// keeps: the token names one device of one player in invitations and matches.

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora::arenet {

class ArenetDatabase;

struct ArenetDevice {
    std::int64_t account = 0;
    std::string identifier;
    SysData pushToken;
};

class ArenetDevices {
public:
    /// The longest device identifier taken; a longer or empty one names no device.
    static constexpr std::size_t LongestIdentifier = 128;

    /// The device, made with a new push token when it is first seen. None for an unusable identifier.
    /// Call with the database's lock held.
    static std::optional<ArenetDevice> note(ArenetDatabase& database, std::int64_t account,
                                            const std::string& identifier);
    /// Every device of an account, in the order they were first seen.
    static std::vector<ArenetDevice> of(ArenetDatabase& database, std::int64_t account);
    /// The device of an account that a push token names; none for another account's token.
    static std::optional<ArenetDevice> byPushToken(ArenetDatabase& database, std::int64_t account,
                                                   const SysData& pushToken);
};

} // namespace ludora::arenet
