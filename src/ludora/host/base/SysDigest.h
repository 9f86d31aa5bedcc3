#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstddef>
#include <optional>

namespace ludora {

/// The published digests of bytes; none when the digest function fails.
class SysDigest {
public:
    static std::optional<SysData> md5(const void* bytes, std::size_t length);
    static std::optional<SysData> sha1(const void* bytes, std::size_t length);
};

} // namespace ludora
