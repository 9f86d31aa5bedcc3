#include "ludora/host/base/SysURL.h"

#include <cctype>
#include <cstring>

namespace ludora {

namespace {

bool isSchemeStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool isSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

/// Printable ASCII that may stand in a URL as it is.
bool isAllowed(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && !std::strchr("\"<>\\^`{|}", c);
}

std::size_t schemeLength(std::string_view text) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isSchemeStart(text[0]))
        return 0;
    for (std::size_t i = 1; i < colon; ++i)
        if (!isSchemeChar(text[i]))
            return 0;
    return colon;
}

} // namespace

std::optional<SysURL> SysURL::parse(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isAllowed(text[i]))
            return std::nullopt;
        if (text[i] == '%' && (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                               !std::isxdigit(static_cast<unsigned char>(text[i + 2]))))
            return std::nullopt;
    }
    if (text.front() == ':')
        return std::nullopt;
    return SysURL(std::string(text));
}

std::string SysURL::scheme() const {
    return _text.substr(0, schemeLength(_text));
}

std::optional<std::string> SysURL::query() const {
    // A "?" within the fragment belongs to the fragment, not to a query.
    auto end = _text.find('#');
    auto start = _text.find('?');
    if (start == std::string::npos || start > end)
        return std::nullopt;
    return _text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

} // namespace ludora
