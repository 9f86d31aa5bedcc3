#include "ludora/core/LDDevice.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/device/SysDeviceFacts.h"

#include <atomic>

namespace ludora {

namespace {

constexpr const char* kUnknown = "Unknown";

std::atomic<bool>& arenetUnsupported() {
    static auto* flag = new std::atomic<bool>(false);
    return *flag;
}

std::optional<std::string> deviceIdentifier() {
    int errorNumber = 0;
    std::string identifier = SysDeviceUUID(&errorNumber);
    if (identifier.empty()) {
        LD_LOG(LDLogBitError, "unable to determine UUID for host. Error: %d", errorNumber);
        return std::nullopt;
    }
    return identifier;
}

std::optional<std::string> infoText(const Ref<SysBundle>& bundle, const char* key) {
    auto value = bundle ? bundle->objectForInfoDictionaryKey(key) : std::nullopt;
    return value ? value->stringValue() : std::nullopt;
}

std::optional<std::string> libraryVersion() {
    return infoText(LDLudoraBundle(), SysBundleVersionKey);
}

std::optional<std::string> mainBundleName() {
    auto bundle = SysBundle::mainBundle();
    if (auto name = infoText(bundle, SysBundleNameKey))
        return name;
    return infoText(bundle, SysBundleDisplayNameKey);
}

std::string orUnknown(const std::string& text) {
    return text.empty() ? std::string(kUnknown) : text;
}

} // namespace

const std::string& LDGetProtocolVersionString(bool useTestProtocols) {
    // Each made once, under the guard of a function-local static.
    static const auto* normal = new std::string(SysFormat("%d.%d.%d.%d.%d.%d.%d", 4, 10, 16, 1, 3, 10, 4));
    static const auto* test = new std::string(SysFormat("%d.%d.%d.%d.%d.%d.%d", 4, 10, 16, 1, 3, 10, 4));
    return useTestProtocols ? *test : *normal;
}

Ref<LDDevice> LDDevice::currentDevice() {
    static auto* device = new Ref<LDDevice>(make<LDDevice>());
    return *device;
}

LDDevice::LDDevice()
    : LDDevice(SysDeviceFacts::current(), deviceIdentifier(), libraryVersion()) {}

LDDevice::LDDevice(const SysDeviceFacts& facts, std::optional<std::string> deviceID,
                   std::optional<std::string> libraryVersion)
    : _deviceID(std::move(deviceID))
    , _deviceName(facts.isTablet ? "Slatea Simulator" : "Corvo Simulator")
    , _osVersion(orUnknown(facts.productVersion))
    , _buildVersion(orUnknown(facts.buildVersion))
    , _ludoraVersion(libraryVersion ? SysFormat("Ludora-%@", *libraryVersion) : std::string(kUnknown))
    , _screenCapabilities(SysDictionary{{LDScreenWidthKey, SysValue(facts.screenWidth)},
                                        {LDScreenHeightKey, SysValue(facts.screenHeight)},
                                        {LDScreenScaleKey, SysValue(facts.screenScale)}}) {}

bool LDDevice::isArenetSupported() const {
    return _isArenetSupported && !arenetUnsupported().load();
}

void LDDevice::setArenetUnsupportedForTesting(bool unsupported) {
    arenetUnsupported().store(unsupported);
}

std::string LDDevice::userAgent() const {
    return userAgentWithProcessNameProtocolVersion(std::nullopt, std::nullopt);
}

std::string LDDevice::userAgentWithProcessNameProtocolVersion(const std::optional<std::string>& processName,
                                                              const std::optional<std::string>& protocolVersion) const {
    std::string name = processName ? *processName : processNameHeader();
    std::string protocol = protocolVersion ? *protocolVersion : protocolVersionHeader();
    return name + "/" + protocol + " (" + _deviceName + "; " + _osVersion + "; " + _buildVersion + "; " +
           _ludoraVersion + ")";
}

std::string LDDevice::processNameHeader() const {
    return mainBundleName().value_or("Ludora");
}

std::string LDDevice::protocolVersionHeader() const {
    return LDGetProtocolVersionString(LDPreferences::sharedPreferences()->useTestProtocols());
}

std::string LDDevice::buildVersionHeader() const {
    return _deviceName + "; " + _buildVersion + "; " + _ludoraVersion;
}

std::string LDDevice::storeUserAgent() const {
    return storeUserAgentForDeviceName(_deviceName, _osVersion);
}

std::string LDDevice::storeUserAgentForDeviceName(std::string_view deviceName, std::string_view osVersion) {
    auto digit = deviceName.find_first_of("0123456789");
    std::string model(deviceName), modelVersion = "1";
    if (digit != std::string_view::npos) {
        model = deviceName.substr(0, digit);
        auto rest = deviceName.substr(digit);
        if (auto comma = rest.find(','); comma != std::string_view::npos)
            modelVersion = rest.substr(0, comma);
    }
    return SysFormat("Arenet-%1$@/%2$@ (%3$@)", model, osVersion, modelVersion);
}

} // namespace ludora
