#include "ludora/core/LDWebRequestHeaders.h"

#include "ludora/core/LDDevice.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/base/SysMutableURLRequest.h"
#include "ludora/host/base/SysString.h"

#include <atomic>

namespace ludora {

namespace {

// The service checks "x-ld-player-id-hash" with the same two numbers; a store
// bag may replace them.
constexpr std::int32_t kBuiltInModulus = 1000003;
constexpr std::int32_t kBuiltInAddend = 7;

std::atomic<std::int32_t>& hashModulus() {
    static auto* value = new std::atomic<std::int32_t>(kBuiltInModulus);
    return *value;
}
std::atomic<std::int32_t>& hashAddend() {
    static auto* value = new std::atomic<std::int32_t>(kBuiltInAddend);
    return *value;
}

// Each step in 64 bits, wrapped to 32 as the service's 32-bit arithmetic wraps.
std::int32_t wrap(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

void set(SysMutableURLRequest& request, const char* field, std::string_view value) {
    request.setValueForHTTPHeaderField(value, field);
}

void setFromDescriptor(SysMutableURLRequest& request, const SysDictionary& descriptor, const char* key,
                       const char* field) {
    auto found = descriptor.find(key);
    if (found == descriptor.end())
        return;
    if (auto text = found->second.stringValue())
        set(request, field, *text);
}

const SysValue* member(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() || !(found->second.isNumber() || found->second.string()) ? nullptr
                                                                                              : &found->second;
}

} // namespace

void setPlayerIDAuthToken(SysMutableURLRequest& request, const std::optional<std::string>& playerID,
                          const std::optional<std::string>& authToken) {
    if (playerID) {
        set(request, "x-ld-player-id", *playerID);
        set(request, "x-ld-player-id-hash", SysFormat("%d", hashForPlayerID(*playerID)));
    }
    if (authToken)
        set(request, "x-ld-auth-token", *authToken);
}

void setGameDescriptor(SysMutableURLRequest& request, const std::optional<SysDictionary>& gameDescriptor) {
    if (!gameDescriptor)
        return;
    setFromDescriptor(request, *gameDescriptor, "tolv-id", "x-ld-tolv-id");
    setFromDescriptor(request, *gameDescriptor, "external-version", "x-ld-external-version");
    setFromDescriptor(request, *gameDescriptor, "bundle-id", "x-ld-bundle-id");
    setFromDescriptor(request, *gameDescriptor, "bundle-version", "x-ld-bundle-version");
}

void setDeviceScreenCapabilities(SysMutableURLRequest& request, const std::optional<SysDictionary>& capabilities) {
    const auto& screen = capabilities ? capabilities : LDDevice::currentDevice()->screenCapabilities();
    if (!screen)
        return;
    const SysValue* width = member(*screen, LDScreenWidthKey);
    const SysValue* height = member(*screen, LDScreenHeightKey);
    if (width && height)
        set(request, "x-ld-device-res", SysFormat("%dx%d", width->int64Value(), height->int64Value()));
    if (const SysValue* scale = member(*screen, LDScreenScaleKey))
        set(request, "x-ld-device-scale", scale->stringValue().value_or(""));
}

void setRestrictions(SysMutableURLRequest& request, const Ref<LDPreferences>& preferences) {
    auto prefs = preferences ? preferences : LDPreferences::sharedPreferences();
    if (prefs->isMultiplayerGamingRestricted())
        set(request, "x-ld-restrict-multiplayer", "true");
    if (prefs->isAddingFriendsRestricted())
        set(request, "x-ld-restrict-friend-add", "true");
}

void setDeviceUniqueID(SysMutableURLRequest& request, const std::optional<std::string>& deviceID) {
    const auto& identifier = deviceID ? deviceID : LDDevice::currentDevice()->deviceID();
    if (identifier)
        set(request, "x-ld-device-id", *identifier);
}

void setProcessName(SysMutableURLRequest& request, const std::optional<std::string>& processName) {
    set(request, "x-ld-process-name", processName ? *processName : LDDevice::currentDevice()->processNameHeader());
}

void setProtocolVersion(SysMutableURLRequest& request, const std::optional<std::string>& protocolVersion) {
    set(request, "x-ld-protocol-version",
        protocolVersion ? *protocolVersion : LDDevice::currentDevice()->protocolVersionHeader());
}

void setBuildVersion(SysMutableURLRequest& request, const std::optional<std::string>& buildVersion) {
    set(request, "x-ld-build-version", buildVersion ? *buildVersion : LDDevice::currentDevice()->buildVersionHeader());
}

void setPushToken(SysMutableURLRequest& request, const std::optional<SysData>& pushToken) {
    if (!pushToken)
        return;
    set(request, "x-ld-push-token", SysHexString(pushToken->data(), pushToken->size()));
}

void setInternal(SysMutableURLRequest& request, bool internal) {
    if (internal)
        set(request, "x-ld-internal", "1");
}

void setLocale(SysMutableURLRequest& request, const Ref<SysLocale>& locale) {
    auto regionFormat = locale ? locale : SysLocale::current();
    if (regionFormat)
        set(request, "x-ld-region-format", regionFormat->localeIdentifier());
    auto languages = SysLocale::preferredLanguages();
    set(request, "accept-language", SysLocale::canonicalLocaleIdentifier(languages.empty() ? "en" : languages[0]));
}

std::int32_t hashForPlayerID(std::string_view playerID) {
    std::int32_t h = static_cast<std::int32_t>(SysStringHash(playerID));
    std::int64_t sign = h < 0 ? -1 : 0;
    // (h + s) ^ s: the absolute value, except that the most negative value keeps its value.
    std::int32_t absolute = wrap((static_cast<std::int64_t>(h) + sign) ^ sign);
    std::int32_t modulus = hashModulus().load();
    std::int32_t remainder = modulus == 0 ? absolute : wrap(static_cast<std::int64_t>(absolute) % modulus);
    return wrap(static_cast<std::int64_t>(remainder) + hashAddend().load());
}

void setPlayerIDHashParametersFromBag(const SysDictionary& bag) {
    auto modulus = bag.find(LDPlayerIDHashModKey);
    auto addend = bag.find(LDPlayerIDHashAddKey);
    if (modulus == bag.end() || addend == bag.end())
        return;
    std::int32_t newModulus = wrap(modulus->second.int64Value());
    if (newModulus == 0)
        return;
    hashModulus().store(newModulus);
    hashAddend().store(wrap(addend->second.int64Value()));
}

} // namespace ludora
