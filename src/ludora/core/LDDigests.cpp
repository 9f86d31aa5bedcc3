#include "ludora/core/LDDigests.h"

#include "ludora/host/base/SysDigest.h"

namespace ludora {

namespace {

std::string_view upToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::optional<std::string> hex(const std::optional<SysData>& digest) {
    if (!digest)
        return std::nullopt;
    return LDHexStringFromBytes(digest->data(), static_cast<std::uint32_t>(digest->size()));
}

} // namespace

std::string LDHexStringFromBytes(const void* bytes, std::uint32_t length) {
    static const char* digits = "0123456789ABCDEF";
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    if (!in)
        return {};
    std::string out;
    out.reserve(std::size_t(length) * 2);
    for (std::uint32_t i = 0; i < length; ++i) {
        out += digits[in[i] >> 4];
        out += digits[in[i] & 0xF];
    }
    return out;
}

std::optional<SysData> _ldSHA1HashData(std::string_view text) {
    text = upToZero(text);
    return SysDigest::sha1(text.data(), text.size());
}

std::optional<SysData> _ldMD5HashData(std::string_view text) {
    text = upToZero(text);
    return SysDigest::md5(text.data(), text.size());
}

std::optional<std::string> _ldSHA1HashString(std::string_view text) {
    return hex(_ldSHA1HashData(text));
}
std::optional<std::string> _ldMD5HashString(std::string_view text) {
    return hex(_ldMD5HashData(text));
}

std::optional<SysData> _ldSHA1HashData(const SysData& data) {
    return SysDigest::sha1(data.data(), data.size());
}
std::optional<SysData> _ldMD5HashData(const SysData& data) {
    return SysDigest::md5(data.data(), data.size());
}
std::optional<std::string> _ldSHA1HashString(const SysData& data) {
    return hex(_ldSHA1HashData(data));
}
std::optional<std::string> _ldMD5HashString(const SysData& data) {
    return hex(_ldMD5HashData(data));
}

} // namespace ludora
