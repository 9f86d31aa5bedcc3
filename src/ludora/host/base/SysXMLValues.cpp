/*
 * Turns a structured value into an XML document and passes XML reading on to the reader class.
 * Writing builds a pugixml tree first: a recursive walk adds one element per value while one
 * shared budget limits the item count and the nesting. When a value has no XML form or the budget
 * runs out, the failure travels back up through the recursion and no bytes are returned. Strings
 * and dictionary keys go in as plain text where XML can carry them and as marked base64 otherwise.
 */
#include "ludora/host/base/SysXMLValues.h"

#include "ludora/host/base/SysBase64.h"
#include "ludora/host/base/SysXMLReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

namespace ludora {

namespace {

constexpr const char* kVersion = "1";

// NaN and the infinities get fixed words here, so their spelling does not depend on the library.
// The sign of a NaN is not kept.
std::string realText(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale: 0.1 gives "0.1". That form is far shorter than the buffer, so the error
    // code is not looked at.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void appendText(pugi::xml_node element, std::string_view text) {
    // Empty text passes the check and adds no child, so it leaves an empty element without an
    // attribute.
    if (SysXMLValues::canCarry(text)) {
        if (!text.empty())
            element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
        return;
    }
    // The attribute is what tells base64 from a string that merely looks like it.
    element.append_attribute("encoding").set_value("base64");
    element.append_child(pugi::node_pcdata).set_value(SysBase64::encode(text).c_str());
}

// What the writer may still write: it stays within what a reader with the default limits accepts.
struct Budget {
    std::size_t items = SysReadLimits{}.maxItems;
    std::size_t maxDepth = SysReadLimits{}.maxDepth;
};

// Appends one value under `parent`, with the outermost value at depth 0. After a false result the
// tree may hold a partial element, so the caller must drop it.
bool writeValue(pugi::xml_node parent, const SysValue& value, Budget& budget, std::size_t depth) {
    // Containers use up an item as well as their members, while dictionary keys do not: an array
    // of two integers costs three. The counter wraps when it is tried at zero, which does no harm
    // because false ends the whole walk.
    if (depth > budget.maxDepth || budget.items-- == 0)
        return false;
    switch (value.kind()) {
    case SysValue::Kind::Bool:
        parent.append_child(*value.strictBool() ? "true" : "false");
        return true;
    case SysValue::Kind::Int:
        parent.append_child("integer").text().set(std::to_string(value.int64Value()).c_str());
        return true;
    // Signed and unsigned numbers share one element name. The separate case keeps values above the
    // signed 64-bit maximum from turning negative.
    case SysValue::Kind::UInt:
        parent.append_child("integer").text().set(std::to_string(value.uint64Value()).c_str());
        return true;
    case SysValue::Kind::Real:
        parent.append_child("real").text().set(realText(value.doubleValue()).c_str());
        return true;
    case SysValue::Kind::String:
        appendText(parent.append_child("string"), *value.string());
        return true;
    case SysValue::Kind::Data:
        parent.append_child("data").text().set(SysBase64::encode(*value.data()).c_str());
        return true;
    case SysValue::Kind::Date:
        parent.append_child("date").text().set(realText(value.date()->secondsSince1970).c_str());
        return true;
    case SysValue::Kind::Array: {
        pugi::xml_node array = parent.append_child("array");
        for (const SysValue& item : *value.array())
            if (!writeValue(array, item, budget, depth + 1))
                return false;
        return true;
    }
    case SysValue::Kind::Dictionary: {
        pugi::xml_node dictionary = parent.append_child("dict");
        for (const auto& [key, item] : *value.dictionary()) {
            // Each key element comes directly before the element of its value; only this order
            // pairs them.
            appendText(dictionary.append_child("key"), key);
            if (!writeValue(dictionary, item, budget, depth + 1))
                return false;
        }
        return true;
    }
    // These kinds have no element, so a single null deep inside an array makes the whole write
    // fail.
    case SysValue::Kind::Null:
    case SysValue::Kind::Error:
    case SysValue::Kind::Object:
        break;
    }
    return false;
}

struct StringWriter : pugi::xml_writer {
    std::vector<std::uint8_t> bytes;
    // pugixml may hand over the output in several chunks, so each one is appended.
    void write(const void* data, std::size_t size) override {
        auto* begin = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    }
};

} // namespace

bool SysXMLValues::canCarry(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        unsigned char lead = bytes[i];
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n')
                return false;
            ++i;
            continue;
        }
        // The lead byte gives the sequence length. 0 marks a stray continuation byte (0x80 to
        // 0xBF), and the bounds check stops a sequence cut off by the end of the text.
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || i + length > size)
            return false;
        // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2: 0xC3 & 0x1F
        // is 3, then 3 << 6 | 0x29 gives 0xE9.
        std::uint32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // The smallest code that needs each length, indexed by length. It rejects overlong forms:
        // C0 80 decodes to 0, which is below 0x80.
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
            code == 0xFFFF)
            return false;
        i += length;
    }
    return true;
}

std::optional<SysData> SysXMLValues::write(const SysValue& value) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = document.append_child(SysXMLReader::kRootElement);
    root.append_attribute("version").set_value(kVersion);
    Budget budget;
    // On failure the half-built document goes away with this scope.
    if (!writeValue(root, value, budget, 0))
        return std::nullopt;
    StringWriter writer;
    document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return SysData(std::move(writer.bytes));
}

std::optional<SysValue> SysXMLValues::read(const SysData& data, Ref<SysError>* error, const SysReadLimits& limits) {
    return SysXMLReader::read(data, error, limits);
}

} // namespace ludora
