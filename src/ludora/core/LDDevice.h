#pragma once

#include "ludora/host/base/SysValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace ludora {

struct SysDeviceFacts;

/// The version of the request protocol that every request and user agent
/// names, "4.10.16.1.3.10.4". The test variant is the same text.
const std::string& LDGetProtocolVersionString(bool useTestProtocols);

// Keys of LDDevice::screenCapabilities, passed on unchanged in request headers.
inline constexpr const char* LDScreenWidthKey = "main-screen-width";
inline constexpr const char* LDScreenHeightKey = "main-screen-height";
inline constexpr const char* LDScreenScaleKey = "main-screen-scale";

/// The facts about the device that requests and web pages carry, gathered once
/// per process. Immutable once made, so any thread may read it.
class LDDevice : public SysObject {
public:
    static Ref<LDDevice> currentDevice();

    /// Gathers the facts of this device.
    LDDevice();
    /// The facts as given; `libraryVersion` is the library bundle's version, if known.
    LDDevice(const SysDeviceFacts& facts, std::optional<std::string> deviceID,
             std::optional<std::string> libraryVersion);

    /// Upper-case canonical UUID; none when the host could not tell it.
    const std::optional<std::string>& deviceID() const { return _deviceID; }
    const std::string& deviceName() const { return _deviceName; }
    const std::string& osVersion() const { return _osVersion; }
    const std::string& buildVersion() const { return _buildVersion; }
    const std::string& ludoraVersion() const { return _ludoraVersion; }
    /// The main screen's width and height in pixels and its scale, under the keys above.
    const std::optional<SysDictionary>& screenCapabilities() const { return _screenCapabilities; }
    /// Always YES, unless a test said otherwise.
    bool isArenetSupported() const;

    /// "<process>/<protocol> (<device>; <os>; <build>; <library>)".
    std::string userAgent() const;
    /// The same with the given parts; a missing process name is processNameHeader, a
    /// missing protocol version that of the preferences' protocol variant.
    std::string userAgentWithProcessNameProtocolVersion(const std::optional<std::string>& processName,
                                                        const std::optional<std::string>& protocolVersion) const;
    /// The main bundle's name, else its display name, else "Ludora".
    std::string processNameHeader() const;
    std::string protocolVersionHeader() const;
    /// "<device>; <build>; <library>".
    std::string buildVersionHeader() const;
    /// "Arenet-<model>/<os> (<model version>)".
    std::string storeUserAgent() const;
    static std::string storeUserAgentForDeviceName(std::string_view deviceName, std::string_view osVersion);

    /// For tests: makes every device answer that the service is unsupported (or supported again).
    static void setArenetUnsupportedForTesting(bool unsupported);

private:
    std::optional<std::string> _deviceID;
    std::string _deviceName;
    std::string _osVersion;
    std::string _buildVersion;
    std::string _ludoraVersion;
    std::optional<SysDictionary> _screenCapabilities;
    bool _isArenetSupported = true;
};

} // namespace ludora
