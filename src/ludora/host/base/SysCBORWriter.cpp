/*
 * Turns a SysValue tree into CBOR bytes appended to one growing buffer. Each item goes out as a
 * head built by libcbor's encoders, followed for text and data by the raw payload; containers
 * recurse through write() one level deeper. The item counter runs on across calls, so values
 * written one after another share one budget. After write() returns false, the bytes already
 * appended stay in the buffer and form only a fragment.
 */
#include "ludora/host/base/SysCBORWriter.h"

#include <cbor.h>

namespace ludora {

// The longest head is 9 bytes, an initial byte and a 64-bit number, so 16 is enough. Only the
// bytes the encoder reports as written are appended.
template <class Encode> void SysCBORWriter::head(Encode encode) {
    unsigned char buffer[16];
    std::size_t written = encode(buffer, sizeof buffer);
    _bytes.insert(_bytes.end(), buffer, buffer + written);
}

void SysCBORWriter::writeUnsigned(std::uint64_t value) {
    head([&](unsigned char* out, std::size_t size) { return cbor_encode_uint(value, out, size); });
}

void SysCBORWriter::writeSigned(std::int64_t value) {
    if (value >= 0)
        return writeUnsigned(static_cast<std::uint64_t>(value));
    // CBOR stores a negative n as -1 - n; this cannot overflow, even for INT64_MIN.
    auto magnitude = static_cast<std::uint64_t>(-(value + 1));
    // For -1 the stored number is 0, for -500 it is 499.
    head([&](unsigned char* out, std::size_t size) { return cbor_encode_negint(magnitude, out, size); });
}

void SysCBORWriter::writeText(std::string_view text) {
    // The length is in bytes, not characters, as CBOR requires of text.
    head([&](unsigned char* out, std::size_t size) { return cbor_encode_string_start(text.size(), out, size); });
    _bytes.insert(_bytes.end(), text.begin(), text.end());
}

void SysCBORWriter::writeBytes(const SysData& data) {
    head([&](unsigned char* out, std::size_t size) { return cbor_encode_bytestring_start(data.size(), out, size); });
    _bytes.insert(_bytes.end(), data.bytes.begin(), data.bytes.end());
}

void SysCBORWriter::writeArrayStart(std::size_t count) {
    head([&](unsigned char* out, std::size_t size) { return cbor_encode_array_start(count, out, size); });
}

void SysCBORWriter::writeMapStart(std::size_t count) {
    head([&](unsigned char* out, std::size_t size) { return cbor_encode_map_start(count, out, size); });
}

void SysCBORWriter::writeTag(std::uint64_t tag) {
    head([&](unsigned char* out, std::size_t size) { return cbor_encode_tag(tag, out, size); });
}

bool SysCBORWriter::write(const SysValue& value, std::size_t depth) {
    // A value exactly at the depth limit still passes. Containers count as items themselves but
    // dictionary keys do not: an array of three integers uses four items.
    if (depth > _maxDepth || ++_items > _maxItems)
        return false;
    switch (value.kind()) {
    case SysValue::Kind::Null:
        // A null anywhere inside a container makes the whole write fail.
        return false;
    case SysValue::Kind::Bool:
        head([&](unsigned char* out, std::size_t size) { return cbor_encode_bool(*value.strictBool(), out, size); });
        return true;
    case SysValue::Kind::Int:
        writeSigned(value.int64Value());
        return true;
    case SysValue::Kind::UInt:
        writeUnsigned(value.uint64Value());
        return true;
    case SysValue::Kind::Real: {
        double real = value.doubleValue();
        head([&](unsigned char* out, std::size_t size) { return cbor_encode_double(real, out, size); });
        return true;
    }
    case SysValue::Kind::String:
        writeText(*value.string());
        return true;
    case SysValue::Kind::Data:
        writeBytes(*value.data());
        return true;
    case SysValue::Kind::Date: {
        double seconds = value.date()->secondsSince1970;
        // The tag applies to the item right after it, so the number must follow at once.
        writeTag(SysCBORTagEpochDate);
        head([&](unsigned char* out, std::size_t size) { return cbor_encode_double(seconds, out, size); });
        return true;
    }
    case SysValue::Kind::Array:
        writeArrayStart(value.array()->size());
        for (const SysValue& item : *value.array())
            if (!write(item, depth + 1))
                return false;
        return true;
    case SysValue::Kind::Dictionary:
        writeMapStart(value.dictionary()->size());
        for (const auto& [key, item] : *value.dictionary()) {
            writeText(key);
            if (!write(item, depth + 1))
                return false;
        }
        return true;
    case SysValue::Kind::Error:
    case SysValue::Kind::Object:
        // The hook gets the object's own depth, so it has to pass a greater one for the children
        // it writes, or the depth bound never takes effect on them.
        return _objects && _objects(*this, value, depth);
    }
    return false;
}

} // namespace ludora
