/*
 * Packs connection data into its byte form and reads it back. encode and decode must agree on each
 * offset, as both ends of a link depend on the layout; the two lookups at the end go through
 * decode, so malformed data gives them zero.
 */
#include "ludora/peer/LDSConnectionData.h"

#include <cstring>

namespace ludora {

namespace {

// Prefix and type, key, external address and count make 43 bytes; the count is the last, at offset
// 42.
constexpr std::size_t kFixedBytes = 4 + 32 + 6 + 1;

void putAddress(std::vector<std::uint8_t>& out, const LDSAddress& address) {
    // The host is already in network byte order, so its bytes are copied as they lie in memory.
    const auto* host = reinterpret_cast<const std::uint8_t*>(&address.host);
    out.insert(out.end(), host, host + 4);
    out.push_back(static_cast<std::uint8_t>(address.port >> 8));
    out.push_back(static_cast<std::uint8_t>(address.port));
}

LDSAddress takeAddress(const std::uint8_t* in) {
    LDSAddress address;
    std::memcpy(&address.host, in, 4);
    address.port = static_cast<std::uint16_t>((in[4] << 8) | in[5]);
    return address;
}

} // namespace

std::optional<SysData> LDSConnectionData::encode(std::size_t maximumBytes) const {
    std::size_t count = std::min<std::size_t>(addresses.size(), 255);
    if (maximumBytes < kFixedBytes || (maximumBytes < kFixedBytes + 6 && !addresses.empty()))
        return std::nullopt;
    // With 1024 bytes allowed, (1024 - 43) / 6 leaves room for 163 addresses; the rest are left
    // out. The cap of 255 above keeps the count within its byte.
    count = std::min(count, (maximumBytes - kFixedBytes) / 6);
    std::vector<std::uint8_t> out = {'L', 'C', 1, natType};
    out.insert(out.end(), key.begin(), key.end());
    putAddress(out, external);
    out.push_back(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        putAddress(out, addresses[i]);
    return SysData(std::move(out));
}

std::optional<LDSConnectionData> LDSConnectionData::decode(const SysData& data) {
    const std::uint8_t* in = data.data();
    if (data.size() < kFixedBytes || in[0] != 'L' || in[1] != 'C' || in[2] != 1)
        return std::nullopt;
    std::size_t count = in[kFixedBytes - 1];
    // The size must match exactly: two addresses need 43 + 12 = 55 bytes, and both missing and
    // surplus bytes are refused.
    if (data.size() != kFixedBytes + 6 * count)
        return std::nullopt;
    LDSConnectionData decoded;
    decoded.natType = in[3];
    std::memcpy(decoded.key.data(), in + 4, 32);
    decoded.external = takeAddress(in + 36);
    for (std::size_t i = 0; i < count; ++i)
        decoded.addresses.push_back(takeAddress(in + kFixedBytes + 6 * i));
    return decoded;
}

SysData LDSConnectionData::externalAddress(const std::optional<SysData>& data) {
    std::optional<LDSConnectionData> decoded = data ? decode(*data) : std::nullopt;
    std::uint32_t host = decoded ? decoded->external.host : 0;
    return SysData(&host, 4);
}

int LDSConnectionData::natTypeOf(const std::optional<SysData>& data) {
    std::optional<LDSConnectionData> decoded = data ? decode(*data) : std::nullopt;
    return decoded ? decoded->natType : 0;
}

} // namespace ludora
