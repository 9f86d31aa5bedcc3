/*
 * Holds the process-wide link settings behind one lock and derives time-outs, sizes and probe
 * servers from them. Setters replace a whole value and getters return copies, so a caller works on
 * a consistent state while another thread changes it. Derived values are computed anew at each
 * call and follow the latest options.
 */
#include "ludora/peer/LDSConnectivitySettings.h"

#include <arpa/inet.h>

#include <algorithm>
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
    // Never deleted, so the settings can still be used while other static objects are destroyed at
    // exit.
    static auto* shared = new Settings;
    return *shared;
}

bool environmentSwitch(const char* name) {
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

// The options come from the service. Beyond `maximum` a value means nothing more, and a time or a size made of
// it could no longer be represented.
double positiveOption(const char* key, double fallback, double maximum) {
    // Works on a copy, so the lock is not held here. A value that is missing, not a number, zero
    // or negative gives the fallback; a larger one than `maximum` is cut down to it.
    SysDictionary options = LDSConnectivitySettings::clientOptions();
    auto found = options.find(key);
    if (found != options.end() && found->second.isNumber() && found->second.doubleValue() > 0)
        return std::min(found->second.doubleValue(), maximum);
    return fallback;
}

// A day, for any time-out; and more bytes than connection data can take up.
constexpr double kLongestTimeout = 24 * 60 * 60;
constexpr double kLargestBlob = 64 * 1024;

} // namespace

void LDSConnectivitySettings::setServerAddresses(const SysDictionary& addresses) {
    std::lock_guard guard(settings().lock);
    settings().serverAddresses = addresses;
}

void LDSConnectivitySettings::setClientOptions(const SysDictionary& options) {
    // Replaces all options: a key missing from the new ones goes back to its default.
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
    return positiveOption(LDSICETimeout, 8.0, kLongestTimeout);
}

double LDSConnectivitySettings::connectTimeout() {
    // With the default of 8 seconds this is 24, which leaves 16 for the relay after the direct
    // attempt.
    return 3 * iceTimeout();
}

double LDSConnectivitySettings::natCheckTimeout() {
    return positiveOption(LDSNATCheckTimeout, 3.0, kLongestTimeout);
}

std::vector<LDSAddress> LDSConnectivitySettings::probeServers() {
    SysDictionary addresses = serverAddresses();
    std::vector<LDSAddress> servers;
    // Stops at the first address that is missing or malformed, so the second server is never
    // returned without the first.
    for (const char* key : {LDSNatProbeServerMain0Address, LDSNatProbeServerMain1Address}) {
        auto found = addresses.find(key);
        const std::string* text = found == addresses.end() ? nullptr : found->second.string();
        std::size_t colon = text ? text->rfind(':') : std::string::npos;
        if (colon == std::string::npos)
            break;
        std::string host = text->substr(0, colon);
        // inet_pton takes numeric addresses only, so this one name is translated by hand; other
        // host names are refused below.
        if (host == "localhost")
            host = "127.0.0.1";
        LDSAddress server;
        // atoi gives 0 for text that is not a number, which the range check then refuses, as it
        // does 70000.
        int port = std::atoi(text->c_str() + colon + 1);
        if (::inet_pton(AF_INET, host.c_str(), &server.host) != 1 || port <= 0 || port > 65535)
            break;
        server.port = static_cast<std::uint16_t>(port);
        servers.push_back(server);
    }
    return servers;
}

std::size_t LDSConnectivitySettings::connectionBlobMaxBytes() {
    return static_cast<std::size_t>(positiveOption(LDSConnectionBlobMaxBytes, 1024, kLargestBlob));
}

bool LDSConnectivitySettings::loopbackOnly() {
    std::lock_guard guard(settings().lock);
    // A value set by the program wins, even when it is false; the environment counts only while
    // none was set.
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
