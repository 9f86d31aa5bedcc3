/*
 * Orders header names by their lowercased characters, so that a lookup ignores case.
 */
#include "ludora/host/base/SysHTTPURLResponse.h"

#include <algorithm>
#include <cctype>

namespace ludora {

bool SysHeaderNameLess::operator()(std::string_view a, std::string_view b) const {
    // "ETag" and "etag" are less neither way, so the map treats them as one key.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<std::string> SysHTTPURLResponse::valueForHTTPHeaderField(std::string_view field) const {
    auto found = _headers.find(field);
    if (found == _headers.end())
        return std::nullopt;
    return found->second;
}

} // namespace ludora
