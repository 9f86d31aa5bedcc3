#include "ludora/peer/LDSConnectivitySettings.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace ludora {

namespace {

struct Settings {
    std::mutex lock;
    SysDictionary serverAddresses;
    SysDictionary clientOptions;
    std::optional<bool> loopbackOnly;
    std::optional<bool> directLinksBlocked;
};

Settings& settings() {
    static auto* shared = new Settings;
    return *shared;
}

bool environmentSwitch(const char* name) {
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

double positiveOption(const char* key, double fallback) {
    SysDictionary options = LDSConnectivitySettings::clientOptions();
    auto found = options.find(key);
    if (found != options.end() && found->second.isNumber() && found->second.doubleValue() > 0)
        return found->second.doubleValue();
    return fallback;
}

} // namespace

void LDSConnectivitySettings::setServerAddresses(const SysDictionary& addresses) {
    std::lock_guard guard(settings().lock);
    settings().serverAddresses = addresses;
}

void LDSConnectivitySettings::setClientOptions(const SysDictionary& options) {
    std::lock_guard guard(settings().lock);
    settings().clientOptions = options;
}

SysDictionary LDSConnectivitySettings::serverAddresses() {
    std::lock_guard guard(settings().lock);
    return settings().serverAddresses;
}

SysDictionary LDSConnectivitySettings::clientOptions() {
    std::lock_guard guard(settings().lock);
    return settings().clientOptions;
}

double LDSConnectivitySettings::iceTimeout() {
    return positiveOption(LDSICETimeout, 8.0);
}

double LDSConnectivitySettings::connectTimeout() {
    return 3 * iceTimeout();
}

std::size_t LDSConnectivitySettings::connectionBlobMaxBytes() {
    return static_cast<std::size_t>(positiveOption(LDSConnectionBlobMaxBytes, 1024));
}

bool LDSConnectivitySettings::loopbackOnly() {
    std::lock_guard guard(settings().lock);
    return settings().loopbackOnly.value_or(environmentSwitch("LUDORA_PEER_LOOPBACK"));
}

void LDSConnectivitySettings::setLoopbackOnly(bool loopbackOnly) {
    std::lock_guard guard(settings().lock);
    settings().loopbackOnly = loopbackOnly;
}

bool LDSConnectivitySettings::directLinksBlocked() {
    std::lock_guard guard(settings().lock);
    return settings().directLinksBlocked.value_or(environmentSwitch("LUDORA_PEER_NO_DIRECT"));
}

void LDSConnectivitySettings::setDirectLinksBlocked(bool blocked) {
    std::lock_guard guard(settings().lock);
    settings().directLinksBlocked = blocked;
}

} // namespace ludora
