#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// The bytes as upper-case hexadecimal text, two digits a byte, high half first.
std::string LDHexStringFromBytes(const void* bytes, std::uint32_t length);

// Digests of a text take its UTF-8 bytes up to the first zero byte, as the service computes them;
// digests of data take all of its bytes. Each is none when the digest function fails.

std::optional<std::string> _ldSHA1HashString(std::string_view text);
std::optional<std::string> _ldMD5HashString(std::string_view text);
std::optional<SysData> _ldSHA1HashData(std::string_view text);
std::optional<SysData> _ldMD5HashData(std::string_view text);

std::optional<std::string> _ldSHA1HashString(const SysData& data);
std::optional<std::string> _ldMD5HashString(const SysData& data);
std::optional<SysData> _ldSHA1HashData(const SysData& data);
std::optional<SysData> _ldMD5HashData(const SysData& data);

} // namespace ludora
