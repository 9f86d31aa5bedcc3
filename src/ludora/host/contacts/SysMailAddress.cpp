#include "ludora/host/contacts/SysMailAddress.h"

#include "ludora/host/base/SysString.h"

#include <algorithm>

namespace ludora {

namespace {

struct Parts {
    std::string address;
    std::string name;
    std::string comment;
    bool angled = false;
};

/// Walks the text once, keeping quoted strings, comments and the angle-bracket address apart.
Parts partsOf(std::string_view text) {
    Parts parts;
    std::string outside;
    std::size_t index = 0;
    while (index < text.size()) {
        char c = text[index];
        if (c == '"') {
            ++index;
            while (index < text.size() && text[index] != '"') {
                if (text[index] == '\\' && index + 1 < text.size())
                    ++index;
                parts.name += text[index++];
            }
            ++index;
        } else if (c == '(') {
            int depth = 1;
            std::string comment;
            ++index;
            while (index < text.size() && depth > 0) {
                char d = text[index++];
                if (d == '\\' && index < text.size()) {
                    comment += text[index++];
                    continue;
                }
                depth += d == '(' ? 1 : d == ')' ? -1 : 0;
                if (depth > 0)
                    comment += d;
            }
            if (parts.comment.empty())
                parts.comment = SysStringByTrimmingWhitespaceAndNewlines(comment);
        } else if (c == '<' && !parts.angled) {
            std::size_t close = text.find('>', index + 1);
            std::size_t end = close == std::string_view::npos ? text.size() : close;
            parts.address = SysStringByTrimmingWhitespaceAndNewlines(text.substr(index + 1, end - index - 1));
            parts.angled = true;
            index = end == text.size() ? end : end + 1;
        } else {
            outside += c;
            ++index;
        }
    }
    outside = SysStringByTrimmingWhitespaceAndNewlines(outside);
    if (parts.angled) {
        if (parts.name.empty())
            parts.name = outside;
    } else {
        parts.address = outside.empty() ? parts.name : outside;
        if (outside.empty())
            parts.name.clear();
    }
    parts.name = SysStringByTrimmingWhitespaceAndNewlines(parts.name);
    return parts;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

std::optional<std::string> SysMailAddressBare(std::string_view text) {
    Parts parts = partsOf(text);
    if (parts.address.empty())
        return std::nullopt;
    return parts.address;
}

std::optional<std::string> SysMailAddressDisplayName(std::string_view text) {
    Parts parts = partsOf(text);
    if (!parts.name.empty())
        return parts.name;
    if (!parts.comment.empty())
        return parts.comment;
    return std::nullopt;
}

std::string SysMailAddressWithDisplayName(std::string_view name, std::string_view address) {
    if (name.empty())
        return std::string(address);
    std::string text = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    text += "\" <";
    text += address;
    text += '>';
    return text;
}

bool SysMailAddressesAreEqual(std::string_view a, std::string_view b) {
    auto bareA = SysMailAddressBare(a), bareB = SysMailAddressBare(b);
    return bareA && bareB && equalIgnoringCase(*bareA, *bareB);
}

} // namespace ludora
