#pragma once

// The device tool's link to arenad: the same ports and messages as the
// library's, under an identity of its own.

#include "ludora/core/records/LDResponse.h"
#include "ludora/host/ports/SysPort.h"

#include <chrono>
#include <optional>
#include <string>

namespace ludora::arenactl {

/// The tool's bundle identifier towards arenad.
inline constexpr const char* ArenactlBundleIdentifier = "net.ludora.arenactl";

class ArenactlClient {
public:
    /// Looks arenad up (starting it when `start`) and asks for a request port. False, with the reason, when it fails.
    bool connect(bool start, std::string* failure);

    SysPortName servicePort() const { return _servicePort; }
    SysPortName requestPort() const { return _requestPort; }

    /// Sends one data request and waits for its answer, at most `timeout`. None when none came.
    Ref<LDResponse> ask(const std::string& key, const std::optional<SysValue>& body = std::nullopt,
                        std::chrono::milliseconds timeout = std::chrono::minutes(2)) const;

private:
    SysPortName _servicePort = SysPortNull;
    SysPortName _requestPort = SysPortNull;
};

} // namespace ludora::arenactl
