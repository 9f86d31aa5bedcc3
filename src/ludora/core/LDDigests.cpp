#include "ludora/core/LDDigests.h"

#include "ludora/host/base/SysDigest.h"
#include "ludora/host/base/SysString.h"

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
    if (!bytes)
        return {};
    return SysHexString(bytes, length);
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
