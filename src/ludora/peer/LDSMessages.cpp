/*
 * Packs and unpacks the bytes of a link message. The reader must ask for fields in the order in
 * which the writer appended them, since nothing in the bytes tells one field from another.
 */
#include "ludora/peer/LDSMessages.h"

namespace ludora {

LDSMessageWriter& LDSMessageWriter::text(std::string_view value) {
    // The length prefix has 16 bits, so a longer text is cut to its first 65535 bytes; prefix and
    // copy use the same limit.
    u16(static_cast<std::uint16_t>(std::min<std::size_t>(value.size(), 0xffff)));
    _bytes.insert(_bytes.end(), value.begin(), value.begin() + std::min<std::size_t>(value.size(), 0xffff));
    return *this;
}

LDSMessageWriter& LDSMessageWriter::u16(std::uint16_t value) {
    // High byte first on every machine: 0x1234 goes out as 0x12, 0x34.
    _bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    _bytes.push_back(static_cast<std::uint8_t>(value));
    return *this;
}

LDSMessageWriter& LDSMessageWriter::bytes(const std::uint8_t* data, std::size_t length) {
    _bytes.insert(_bytes.end(), data, data + length);
    return *this;
}

std::optional<LDSMessageKind> LDSMessageReader::kind() {
    if (_cursor == _end)
        return std::nullopt;
    return static_cast<LDSMessageKind>(*_cursor++);
}

std::optional<std::uint16_t> LDSMessageReader::u16() {
    if (_end - _cursor < 2)
        return std::nullopt;
    auto value = static_cast<std::uint16_t>((_cursor[0] << 8) | _cursor[1]);
    _cursor += 2;
    return value;
}

std::optional<std::string> LDSMessageReader::text() {
    std::optional<std::uint16_t> length = u16();
    // A length beyond what is left fails here, before anything past the end is read.
    if (!length || remaining() < *length)
        return std::nullopt;
    std::string value(reinterpret_cast<const char*>(_cursor), *length);
    _cursor += *length;
    return value;
}

} // namespace ludora
