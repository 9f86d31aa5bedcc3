/*
 * Turns a bounded XML document into a SysValue tree, or into a single error. The public read
 * checks the size, lets pugixml parse, checks the root, and hands the one value inside it to a
 * Reader, which descends through arrays and dictionaries. Failures are recorded in the Reader's
 * error, while an empty result merely unwinds the recursion. The item count and the error last for
 * one document, so each call makes a new Reader.
 */
#include "ludora/host/base/SysXMLReader.h"

#include "ludora/host/base/SysBase64.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

namespace ludora {

namespace {

class Reader {
public:
    explicit Reader(const SysReadLimits& limits)
        : _limits(limits) {}

    std::optional<SysValue> read(pugi::xml_node element, std::size_t depth);
    std::optional<std::string> text(pugi::xml_node element, bool mayBeEncoded);
    pugi::xml_node nextElement(pugi::xml_node node);
    // The first failure met; once set it stays, and the public read then drops any value.
    Ref<SysError> error;

    // Keeps only the first error, so a general message reported while unwinding cannot hide the
    // precise cause.
    bool fail(std::int64_t code, std::string message) {
        if (!error)
            error = SysPropertyListError(code, std::move(message));
        return false;
    }

private:
    std::optional<SysValue> readInteger(std::string_view text);
    std::optional<double> readReal(std::string_view text);

    SysReadLimits _limits;
    // Counts values across the whole document, containers included but dictionary keys not.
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
    // Without the attribute the text is taken literally. With it, the element must allow encoding
    // and the content must decode as base64; otherwise control falls to the error below.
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

// Parses sign and digits apart, so that one unsigned parse covers the range from INT64_MIN to
// UINT64_MAX. It reports no error itself; read does so when this returns nothing.
std::optional<SysValue> Reader::readInteger(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    std::uint64_t magnitude = 0;
    auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // The digits must fill the whole text, so "12 " and "+5" are refused.
    if (digits.empty() || status != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Non-negative numbers become unsigned only when they do not fit the signed type: 2^63 - 1 is
    // an Int and 2^63 a UInt.
    if (!negative)
        return magnitude <= kMax ? SysValue(static_cast<std::int64_t>(magnitude)) : SysValue(magnitude);
    if (magnitude > kMax + 1)
        return std::nullopt;
    // INT64_MIN needs its own case, as its magnitude 2^63 does not fit the signed type before it
    // is negated.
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
    // As with integers, anything left over after the number refuses the text, so "1.5x" is no
    // real.
    if (text.empty() || status != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<SysValue> Reader::read(pugi::xml_node element, std::size_t depth) {
    // Both limits are checked before any child is visited, which bounds the recursion. The
    // outermost value has depth 0, so a maxDepth of 2 allows three levels.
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
        // White space is kept as text nodes, so even "<true> </true>" is refused.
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
        // The loop also ends when nextElement meets stray text, so the error decides whether the
        // array is complete.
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
            // The value is the next element after its key. When the key is bad, the empty node
            // skips the search, and the error that text recorded stands.
            pugi::xml_node valueElement = key ? nextElement(child.next_sibling()) : pugi::xml_node();
            if (key && !valueElement && !error)
                fail(SysPropertyListErrorCorrupt, "A <key> has no value.");
            auto item = valueElement ? read(valueElement, depth + 1) : std::nullopt;
            if (!item)
                return std::nullopt;
            // A repeated key replaces the earlier value, so the last one wins.
            entries.insert_or_assign(std::move(*key), std::move(*item));
            // Moves on to the value, so that the loop's step looks for the next key after it and
            // does not take the value for a key.
            child = valueElement;
        }
        return error ? std::nullopt : std::optional<SysValue>(SysValue(std::move(entries)));
    }
    // From here on the elements hold text only. An unknown element passes through here too, so one
    // with child elements fails for those before its name is judged.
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
        // A date is written as a plain number and takes the same forms as <real>.
        if (auto seconds = readReal(*content))
            return SysValue(SysDate{*seconds});
    } else {
        fail(SysPropertyListErrorCorrupt, "Unknown element <" + std::string(name) + ">.");
        return std::nullopt;
    }
    // Reached when the content of a known element did not convert; the converters return nothing
    // without recording why.
    fail(SysPropertyListErrorCorrupt, "<" + std::string(name) + "> holds a bad value.");
    return std::nullopt;
}

} // namespace

std::optional<SysValue> SysXMLReader::read(const SysData& data, Ref<SysError>* error, const SysReadLimits& limits) {
    Reader reader(limits);
    std::optional<SysValue> value;
    // Checked before parsing, so an oversized input costs no parsing work or memory.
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
        } else if (std::string_view(root.name()) != kRootElement) {
            reader.fail(SysPropertyListErrorCorrupt, "The XML is not a structured value.");
        } else {
            pugi::xml_node first = reader.nextElement(root.first_child());
            // The second search makes sure nothing follows the value. It can itself record an
            // error for trailing text, so the error is tested after it.
            if (first && !reader.nextElement(first.next_sibling()) && !reader.error)
                value = reader.read(first, 0);
            else
                reader.fail(SysPropertyListErrorCorrupt, "The XML must hold exactly one value.");
        }
    }
    if (reader.error) {
        // The caller's error is written only on failure and may be null; on success it keeps what
        // it held.
        if (error)
            *error = reader.error;
        return std::nullopt;
    }
    return value;
}

} // namespace ludora
