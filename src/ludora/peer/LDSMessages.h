#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

/// The first byte of every message on a link.
enum class LDSMessageKind : std::uint8_t {
    Data = 0,
    /// Another member of the match: its player identifier and connection data.
    Introduction = 1,
    /// A member that every other member is to drop.
    Drop = 2,
    /// Nearby invitations.
    Request = 3,
    Accept = 4,
    Deny = 5,
    Cancel = 6,
    /// A voice frame: channel name, sequence number, Opus bytes.
    Voice = 16,
};

/// Link channels: reliable and ordered; unreliable; voice.
inline constexpr std::uint8_t LDSReliableChannel = 0;
inline constexpr std::uint8_t LDSUnreliableChannel = 1;
inline constexpr std::uint8_t LDSVoiceChannel = 2;

/// Builds and reads messages: a kind byte, then texts with 16-bit lengths and raw bytes.
class LDSMessageWriter {
public:
    explicit LDSMessageWriter(LDSMessageKind kind) { _bytes.push_back(static_cast<std::uint8_t>(kind)); }
    LDSMessageWriter& text(std::string_view value);
    LDSMessageWriter& u16(std::uint16_t value);
    LDSMessageWriter& bytes(const std::uint8_t* data, std::size_t length);
    const std::vector<std::uint8_t>& result() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

class LDSMessageReader {
public:
    LDSMessageReader(const SysData& data)
        : _cursor(data.data())
        , _end(data.data() + data.size()) {}
    std::optional<LDSMessageKind> kind();
    std::optional<std::string> text();
    std::optional<std::uint16_t> u16();
    const std::uint8_t* rest() const { return _cursor; }
    std::size_t remaining() const { return static_cast<std::size_t>(_end - _cursor); }

private:
    const std::uint8_t* _cursor;
    const std::uint8_t* _end;
};

} // namespace ludora
