#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstddef>
#include <cstdint>

namespace ludora {

/// What a match packet carries; the byte after the version byte.
enum LDMatchPacketType : std::uint8_t {
    LDMatchPacketTypeVersion = 1,    ///< one byte: the sender's match version
    LDMatchPacketTypeInviteData = 2, ///< one invite-data message, for the invite delegate only
    LDMatchPacketTypeUnreliable = 0x40,
    LDMatchPacketTypeReliable = 0x80,
};

/// How game data is sent. Any other value is passed to the session unchanged and framed as type 0, which every
/// receiver drops.
enum LDMatchDataMode : std::int32_t {
    LDMatchDataModeReliable = 0,
    LDMatchDataModeUnreliable = 1,
};

/// The one's-complement sum of little-endian 16-bit words over `count` bytes, complemented. Over a whole sound
/// header (checksum included) it gives 0.
std::uint16_t headerChecksum(std::uint16_t count, const std::uint8_t* bytes);

/// The packet type of a send mode: 0 to reliable, 1 to unreliable, anything else to 0.
std::uint8_t packetTypeFromMode(std::int32_t mode);

/// One match packet: a 12-byte little-endian header (version, type, sequence number, total length, checksum of
/// the header's first ten bytes) and the payload. Only the header is checked; the version byte and the sequence
/// number are read but never tested.
class LDMatchPacket {
public:
    static constexpr std::size_t headerLength = 12;

    /// Version 1, everything else zero or empty.
    LDMatchPacket() = default;
    /// Parses received bytes. `valid` tells whether they held a sound packet; `data` is then the payload, and
    /// otherwise the whole of `message`.
    explicit LDMatchPacket(const SysData& message);

    std::uint8_t version() const { return _version; }
    void setVersion(std::uint8_t version) { _version = version; }
    std::uint8_t packetType() const { return _packetType; }
    void setPacketType(std::uint8_t type) { _packetType = type; }
    std::uint32_t sequenceNumber() const { return _sequenceNumber; }
    void setSequenceNumber(std::uint32_t number) { _sequenceNumber = number; }
    std::uint32_t totalLength() const { return _totalLength; }
    void setTotalLength(std::uint32_t length) { _totalLength = length; }
    bool valid() const { return _valid; }
    void setValid(bool valid) { _valid = valid; }
    const SysData& data() const { return _data; }
    void setData(SysData data) { _data = std::move(data); }

    /// The bytes to send; sets `totalLength` to the payload length + 12.
    SysData message();

private:
    std::uint8_t _version = 1;
    std::uint8_t _packetType = 0;
    std::uint32_t _sequenceNumber = 0;
    std::uint32_t _totalLength = 0;
    bool _valid = false;
    SysData _data;
};

} // namespace ludora
