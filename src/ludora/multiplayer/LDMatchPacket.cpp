/*
 * Converts match packets to bytes and back. message() writes the header field by field and appends
 * the payload, while the parsing constructor reads the same offsets and judges the packet by its
 * length and checksum. Both use headerChecksum, so a change of layout must be made on both sides
 * and in headerLength together.
 */
#include "ludora/multiplayer/LDMatchPacket.h"

namespace ludora {

namespace {

void appendLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t readLittleEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

// For version 1, type 0x80, sequence number 1 and total length 13 the words add up to 0x800F, so
// the checksum is 0x7FF0. Adding that word on receipt gives 0xFFFF, whose complement is 0.
std::uint16_t headerChecksum(std::uint16_t count, const std::uint8_t* bytes) {
    std::uint32_t sum = 0;
    std::size_t left = count;
    for (; left >= 2; left -= 2, bytes += 2)
        sum += static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8);
    if (left == 1)
        sum += bytes[0];
    // Carries above 16 bits are added back in at the bottom: 0x1FFFF becomes 0x10000, then 1.
    while (sum > 0xFFFF)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

std::uint8_t packetTypeFromMode(std::int32_t mode) {
    switch (mode) {
    case LDMatchDataModeReliable:
        return LDMatchPacketTypeReliable;
    case LDMatchDataModeUnreliable:
        return LDMatchPacketTypeUnreliable;
    default:
        return 0;
    }
}

LDMatchPacket::LDMatchPacket(const SysData& message) {
    _valid = true;
    if (message.size() < headerLength) {
        _valid = false;
        _data = message;
        return;
    }
    const std::uint8_t* bytes = message.data();
    _version = bytes[0];
    _packetType = bytes[1];
    _sequenceNumber = readLittleEndian(bytes + 2, 4);
    _totalLength = readLittleEndian(bytes + 6, 4);
    // The length must match exactly, so both truncated packets and trailing bytes are refused.
    if (_totalLength != message.size())
        _valid = false;
    if (headerChecksum(headerLength, bytes) != 0)
        _valid = false;
    if (_valid)
        _data = SysData(bytes + headerLength, _totalLength - headerLength);
    else
        _data = message;
}

SysData LDMatchPacket::message() {
    _totalLength = static_cast<std::uint32_t>(_data.size() + headerLength);
    std::vector<std::uint8_t> out;
    out.reserve(_totalLength);
    appendLittleEndian(out, _version, 1);
    appendLittleEndian(out, _packetType, 1);
    appendLittleEndian(out, _sequenceNumber, 4);
    appendLittleEndian(out, _totalLength, 4);
    // The checksum argument is computed before the call appends to the same vector, so it covers
    // just the ten bytes written so far.
    appendLittleEndian(out, headerChecksum(10, out.data()), 2);
    out.insert(out.end(), _data.bytes.begin(), _data.bytes.end());
    return SysData(std::move(out));
}

} // namespace ludora
