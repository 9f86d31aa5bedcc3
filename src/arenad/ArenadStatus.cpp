#include "ArenadStatus.h"

#include "ArenadDevice.h"

namespace ludora::arenad {

Ref<LDResponse> deviceStatus(const SysDictionary& header, const std::optional<SysValue>& body,
                             const ArenadClient& client) {
    ArenadDevice& device = ArenadDevice::shared();
    SysDictionary status{{"service", device.link().address().base()}};
    auto held = device.account().held();
    status["signedIn"] = held.has_value();
    SysArray listeners;
    for (pid_t process : device.listeners())
        listeners.emplace_back(static_cast<std::int64_t>(process));
    status["listeners"] = std::move(listeners);
    if (held) {
        status["playerID"] = held->playerID;
        status["alias"] = held->alias;
        status["accountName"] = held->accountName;
    }
    auto answer = LDResponse::response();
    answer->result = std::move(status);
    return answer;
}

} // namespace ludora::arenad
