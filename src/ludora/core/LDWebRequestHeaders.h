#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludora {

class LDPreferences;
class SysLocale;
class SysMutableURLRequest;

// The "x-ld-" headers by which the service's web pages learn who and what is
// asking. Each call sets its headers on the request, replacing earlier values
// of the same names; a value that a header cannot carry (a line break, say) is
// left out. Most calls fall back to the device's facts or the preferences when
// given nothing.

inline constexpr const char* LDPlayerIDHashModKey = "ld-player-id-hash-mod";
inline constexpr const char* LDPlayerIDHashAddKey = "ld-player-id-hash-add";

/// "x-ld-player-id" and "x-ld-player-id-hash" with an identifier, "x-ld-auth-token" with a token.
void setPlayerIDAuthToken(SysMutableURLRequest& request, const std::optional<std::string>& playerID,
                          const std::optional<std::string>& authToken);
/// "x-ld-tolv-id", "x-ld-external-version", "x-ld-bundle-id", "x-ld-bundle-version", each when present.
void setGameDescriptor(SysMutableURLRequest& request, const std::optional<SysDictionary>& gameDescriptor);
/// "x-ld-device-res" ("%dx%d", with width and height) and "x-ld-device-scale"; none: the device's.
void setDeviceScreenCapabilities(SysMutableURLRequest& request, const std::optional<SysDictionary>& capabilities);
/// "x-ld-restrict-multiplayer" and "x-ld-restrict-friend-add" as "true" when restricted; none: the shared preferences.
void setRestrictions(SysMutableURLRequest& request, const Ref<LDPreferences>& preferences);
/// "x-ld-device-id"; none: the device's identifier, and no header when that is none too.
void setDeviceUniqueID(SysMutableURLRequest& request, const std::optional<std::string>& deviceID);
/// "x-ld-process-name"; none: LDDevice::processNameHeader.
void setProcessName(SysMutableURLRequest& request, const std::optional<std::string>& processName);
/// "x-ld-protocol-version"; none: LDDevice::protocolVersionHeader.
void setProtocolVersion(SysMutableURLRequest& request, const std::optional<std::string>& protocolVersion);
/// "x-ld-build-version"; none: LDDevice::buildVersionHeader.
void setBuildVersion(SysMutableURLRequest& request, const std::optional<std::string>& buildVersion);
/// "x-ld-push-token", the bytes as upper-case hexadecimal; no header for none.
void setPushToken(SysMutableURLRequest& request, const std::optional<SysData>& pushToken);
/// "x-ld-internal: 1" for YES; nothing for NO.
void setInternal(SysMutableURLRequest& request, bool internal);
/// "x-ld-region-format" (the locale; none: the current one) and "accept-language"
/// (the first preferred language, or "en").
void setLocale(SysMutableURLRequest& request, const Ref<SysLocale>& locale);

/// The player identifier's hash that "x-ld-player-id-hash" carries: the host's
/// text hash, made non-negative, modulo the modulus, plus the addend.
std::int32_t hashForPlayerID(std::string_view playerID);
/// Takes the modulus and addend of a store bag that holds both. A modulus of 0
/// would divide by zero, so such a bag changes nothing.
void setPlayerIDHashParametersFromBag(const SysDictionary& bag);

} // namespace ludora
