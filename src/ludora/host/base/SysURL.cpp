/*
 * Checks, builds and takes apart addresses that are kept as one string. Text enters through parse,
 * which vets its characters and leaves it unchanged, or through fileURLWithPath, which escapes the
 * bytes that need it. The readers keep no parsed parts: they search the stored text again on each
 * call. filePath undoes the escaping that fileURLWithPath applies, so an ordinary absolute path
 * survives the round trip.
 */
#include "ludora/host/base/SysURL.h"

#include <cctype>
#include <cstring>

namespace ludora {

namespace {

bool isSchemeStart(char c) {
    // The cast is needed because the <cctype> functions are undefined for negative values, which
    // bytes from 0x80 up become where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool isSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

/// Printable ASCII that may stand in a URL as it is.
bool isAllowed(char c) {
    auto byte = static_cast<unsigned char>(c);
    // The range test comes first, so NUL does not reach strchr, which would match it against the
    // terminator of the list.
    return byte > 0x20 && byte < 0x7F && !std::strchr("\"<>\\^`{|}", c);
}

// Returns 0 when there is no scheme. In "a/b:c" the "/" before the colon rules one out, so the
// colon belongs to the path.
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
        // Both digits must lie inside the text: in "a%4", i is 1 and i + 2 equals the size 3, so
        // it is refused.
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

std::optional<SysURL> SysURL::fileURLWithPath(const std::filesystem::path& path, bool isDirectory) {
    const std::string& text = path.native();
    if (text.empty() || text[0] != '/')
        return std::nullopt;
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~!$&'()*+,;=:@", c))
            url += c;
        else {
            url += '%';
            // High half first: a space, 0x20, becomes "%20".
            url += hex[byte >> 4];
            url += hex[byte & 15];
        }
    }
    if (isDirectory && url.back() != '/')
        url += '/';
    return SysURL(std::move(url));
}

std::optional<std::filesystem::path> SysURL::filePath() const {
    std::string lowered = _text.substr(0, 5);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowered != "file:")
        return std::nullopt;
    std::string rest = _text.substr(5);
    if (rest.rfind("//", 0) == 0) {
        auto slash = rest.find('/', 2);
        // In "//localhost/a" the slash is at 11, so the host is the 9 characters from index 2.
        std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost")
            return std::nullopt;
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    // Cut before unescaping, so that an escaped "%3F" stays in the path as "?" instead of ending
    // it.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest[0] != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
            path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    return std::filesystem::path(path);
}

std::optional<std::string> SysURL::query() const {
    // A "?" within the fragment belongs to the fragment, not to a query.
    auto end = _text.find('#');
    auto start = _text.find('?');
    // Without a "#", end is npos, the largest value, so this comparison cannot reject the query.
    if (start == std::string::npos || start > end)
        return std::nullopt;
    return _text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

} // namespace ludora
