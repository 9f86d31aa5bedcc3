/*
 * Edits the header fields of a request, checking name and value before storing them, and makes
 * copies of the whole request.
 */
#include "ludora/host/base/SysMutableURLRequest.h"

#include <cctype>
#include <cstring>

namespace ludora {

namespace {

// A field name is a token: visible characters other than separators.
bool isToken(std::string_view name) {
    if (name.empty())
        return false;
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        // Refuses control characters, space and bytes outside ASCII as well: X-Id passes, X:Id
        // does not.
        if (byte <= 0x20 || byte >= 0x7F || std::strchr("()<>@,;:\\\"/[]?={}", c))
            return false;
    }
    return true;
}

bool isSafeValue(std::string_view value) {
    // The length 3 is spelled out because the list itself holds a zero byte, where a plain C
    // string would end.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

} // namespace

std::optional<std::string> SysMutableURLRequest::valueForHTTPHeaderField(std::string_view field) const {
    auto found = _headers.find(field);
    if (found == _headers.end())
        return std::nullopt;
    return found->second;
}

bool SysMutableURLRequest::setValueForHTTPHeaderField(std::string_view value, std::string_view field) {
    if (!isToken(field) || !isSafeValue(value))
        return false;
    // Erase first, so that the field takes the name as given now.
    removeHTTPHeaderField(field);
    // emplace leaves an existing entry alone, so the removal above is also what lets a new value
    // replace the old one.
    _headers.emplace(std::string(field), std::string(value));
    return true;
}

void SysMutableURLRequest::removeHTTPHeaderField(std::string_view field) {
    if (auto found = _headers.find(field); found != _headers.end())
        _headers.erase(found);
}

// A member added to the class has to be copied here too, or copies fall back to its default.
Ref<SysMutableURLRequest> SysMutableURLRequest::mutableCopy() const {
    auto copy = make<SysMutableURLRequest>(_url);
    copy->_headers = _headers;
    copy->_pipelining = _pipelining;
    copy->_method = _method;
    copy->_body = _body;
    return copy;
}

} // namespace ludora
