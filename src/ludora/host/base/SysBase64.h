#pragma once

#include "ludora/host/base/SysValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// Base64 text of bytes (the standard alphabet, with padding).
class SysBase64 {
public:
    static std::string encode(const SysData& data);
    static std::string encode(std::string_view bytes);
    /// The bytes of a base64 text; white space is skipped. Nothing for a text that is not base64.
    static std::optional<SysData> decode(std::string_view text);
};

} // namespace ludora
