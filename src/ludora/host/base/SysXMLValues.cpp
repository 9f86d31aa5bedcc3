#include "ludora/host/base/SysXMLValues.h"

#include "ludora/host/base/SysBase64.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

namespace ludora {

namespace {

constexpr const char* kRoot = "structured-value";
constexpr const char* kVersion = "1";

std::string realText(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void appendText(pugi::xml_node element, std::string_view text) {
    if (SysXMLValues::canCarry(text)) {
        if (!text.empty())
            element.append_child(pugi::node_pcdata).set_value(std::string(text).c_str());
        return;
    }
    element.append_attribute("encoding").set_value("base64");
    element.append_child(pugi::node_pcdata).set_value(SysBase64::encode(text).c_str());
}

// What the writer may still write: it stays within what a reader with the default limits accepts.
struct Budget {
    std::size_t items = SysReadLimits{}.maxItems;
    std::size_t maxDepth = SysReadLimits{}.maxDepth;
};

bool writeValue(pugi::xml_node parent, const SysValue& value, Budget& budget, std::size_t depth) {
    if (depth > budget.maxDepth || budget.items-- == 0)
        return false;
    switch (value.kind()) {
    case SysValue::Kind::Bool:
        parent.append_child(*value.strictBool() ? "true" : "false");
        return true;
    case SysValue::Kind::Int:
        parent.append_child("integer").text().set(std::to_string(value.int64Value()).c_str());
        return true;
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
            appendText(dictionary.append_child("key"), key);
            if (!writeValue(dictionary, item, budget, depth + 1))
                return false;
        }
        return true;
    }
    case SysValue::Kind::Null:
    case SysValue::Kind::Error:
    case SysValue::Kind::Object:
        break;
    }
    return false;
}

struct StringWriter : pugi::xml_writer {
    std::vector<std::uint8_t> bytes;
    void write(const void* data, std::size_t size) override {
        auto* begin = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    }
};

class Reader {
public:
    explicit Reader(const SysReadLimits& limits)
        : _limits(limits) {}

    std::optional<SysValue> read(pugi::xml_node element, std::size_t depth);
    std::optional<std::string> text(pugi::xml_node element, bool mayBeEncoded);
    pugi::xml_node nextElement(pugi::xml_node node);
    Ref<SysError> error;

    bool fail(std::int64_t code, std::string message) {
        if (!error)
            error = SysPropertyListError(code, std::move(message));
        return false;
    }

private:
    std::optional<SysValue> readInteger(std::string_view text);
    std::optional<double> readReal(std::string_view text);

    SysReadLimits _limits;
    std::size_t _items = 0;
};

// The text of an element; it may hold only text (and CDATA) children.
std::optional<std::string> Reader::text(pugi::xml_node element, bool mayBeEncoded) {
    std::string out;
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) {
            fail(SysPropertyListErrorCorrupt, std::string("<") + element.name() + "> may hold only text.");
            return std::nullopt;
        }
        out += child.value();
    }
    pugi::xml_attribute encoding = element.attribute("encoding");
    if (!encoding)
        return out;
    if (mayBeEncoded && std::strcmp(encoding.value(), "base64") == 0)
        if (auto bytes = SysBase64::decode(out))
            return std::string(bytes->view());
    fail(SysPropertyListErrorCorrupt, std::string("<") + element.name() + "> has a bad encoding.");
    return std::nullopt;
}

// The next element from `node` on, skipping white space between elements; text there is an error.
pugi::xml_node Reader::nextElement(pugi::xml_node node) {
    for (; node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element)
            return node;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            std::string_view value = node.value();
            if (value.find_first_not_of(" \t\r\n") != std::string_view::npos) {
                fail(SysPropertyListErrorCorrupt, "Text stands between elements.");
                return {};
            }
        }
    }
    return {};
}

std::optional<SysValue> Reader::readInteger(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    std::uint64_t magnitude = 0;
    auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (digits.empty() || status != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative)
        return magnitude <= kMax ? SysValue(static_cast<std::int64_t>(magnitude)) : SysValue(magnitude);
    if (magnitude > kMax + 1)
        return std::nullopt;
    return SysValue(magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                          : -static_cast<std::int64_t>(magnitude));
}

std::optional<double> Reader::readReal(std::string_view text) {
    if (text == "nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "inf" || text == "-inf")
        return text == "inf" ? HUGE_VAL : -HUGE_VAL;
    double value = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || status != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<SysValue> Reader::read(pugi::xml_node element, std::size_t depth) {
    if (depth > _limits.maxDepth) {
        fail(SysPropertyListErrorLimitExceeded, "The XML is nested too deeply.");
        return std::nullopt;
    }
    if (++_items > _limits.maxItems) {
        fail(SysPropertyListErrorLimitExceeded, "The XML holds too many items.");
        return std::nullopt;
    }
    std::string_view name = element.name();
    if (name == "true" || name == "false") {
        if (element.first_child()) {
            fail(SysPropertyListErrorCorrupt, "A boolean holds something.");
            return std::nullopt;
        }
        return SysValue(name == "true");
    }
    if (name == "array") {
        SysArray items;
        for (pugi::xml_node child = nextElement(element.first_child()); child;
             child = nextElement(child.next_sibling())) {
            auto item = read(child, depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return error ? std::nullopt : std::optional<SysValue>(SysValue(std::move(items)));
    }
    if (name == "dict") {
        SysDictionary entries;
        for (pugi::xml_node child = nextElement(element.first_child()); child;
             child = nextElement(child.next_sibling())) {
            if (std::string_view(child.name()) != "key") {
                fail(SysPropertyListErrorCorrupt, "A <dict> entry lacks its <key>.");
                return std::nullopt;
            }
            auto key = text(child, true);
            pugi::xml_node valueElement = key ? nextElement(child.next_sibling()) : pugi::xml_node();
            if (key && !valueElement && !error)
                fail(SysPropertyListErrorCorrupt, "A <key> has no value.");
            auto item = valueElement ? read(valueElement, depth + 1) : std::nullopt;
            if (!item)
                return std::nullopt;
            entries.insert_or_assign(std::move(*key), std::move(*item));
            child = valueElement;
        }
        return error ? std::nullopt : std::optional<SysValue>(SysValue(std::move(entries)));
    }
    auto content = text(element, name == "string");
    if (!content)
        return std::nullopt;
    if (name == "string")
        return SysValue(std::move(*content));
    if (name == "data") {
        if (auto bytes = SysBase64::decode(*content))
            return SysValue(std::move(*bytes));
    } else if (name == "integer") {
        if (auto integer = readInteger(*content))
            return integer;
    } else if (name == "real") {
        if (auto real = readReal(*content))
            return SysValue(*real);
    } else if (name == "date") {
        if (auto seconds = readReal(*content))
            return SysValue(SysDate{*seconds});
    } else {
        fail(SysPropertyListErrorCorrupt, "Unknown element <" + std::string(name) + ">.");
        return std::nullopt;
    }
    fail(SysPropertyListErrorCorrupt, "<" + std::string(name) + "> holds a bad value.");
    return std::nullopt;
}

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
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || i + length > size)
            return false;
        std::uint32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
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
    pugi::xml_node root = document.append_child(kRoot);
    root.append_attribute("version").set_value(kVersion);
    Budget budget;
    if (!writeValue(root, value, budget, 0))
        return std::nullopt;
    StringWriter writer;
    document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return SysData(std::move(writer.bytes));
}

std::optional<SysValue> SysXMLValues::read(const SysData& data, Ref<SysError>* error, const SysReadLimits& limits) {
    Reader reader(limits);
    std::optional<SysValue> value;
    if (data.size() > limits.maxBytes) {
        reader.fail(SysPropertyListErrorLimitExceeded, "The XML is too large.");
    } else {
        pugi::xml_document document;
        // White space inside <string> is part of the text, so keep it. The form has no DOCTYPE; one is
        // kept as a node only so that it can be refused (its entities are never expanded).
        unsigned options = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype;
        pugi::xml_parse_result parsed = document.load_buffer(data.data(), data.size(), options, pugi::encoding_utf8);
        pugi::xml_node root = document.document_element();
        if (!parsed) {
            reader.fail(SysPropertyListErrorCorrupt, std::string("The XML does not parse: ") + parsed.description());
        } else if (document.find_child([](pugi::xml_node n) { return n.type() == pugi::node_doctype; })) {
            reader.fail(SysPropertyListErrorCorrupt, "The XML has a document type, which the form does not use.");
        } else if (std::string_view(root.name()) != kRoot) {
            reader.fail(SysPropertyListErrorCorrupt, "The XML is not a structured value.");
        } else {
            pugi::xml_node first = reader.nextElement(root.first_child());
            if (first && !reader.nextElement(first.next_sibling()) && !reader.error)
                value = reader.read(first, 0);
            else
                reader.fail(SysPropertyListErrorCorrupt, "The XML must hold exactly one value.");
        }
    }
    if (reader.error) {
        if (error)
            *error = reader.error;
        return std::nullopt;
    }
    return value;
}

} // namespace ludora
