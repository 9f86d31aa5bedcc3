#pragma once

#include "ludora/host/base/SysObject.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// Header fields, looked up regardless of the case of their names.
struct SysHeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using SysHTTPHeaders = std::map<std::string, std::string, SysHeaderNameLess>;

/// The answer to a web request: its status and header fields.
class SysHTTPURLResponse : public SysObject {
public:
    SysHTTPURLResponse(std::string url, int statusCode, SysHTTPHeaders headers)
        : _url(std::move(url))
        , _statusCode(statusCode)
        , _headers(std::move(headers)) {}

    const std::string& url() const { return _url; }
    int statusCode() const { return _statusCode; }
    const SysHTTPHeaders& allHeaderFields() const { return _headers; }
    /// The field's value ("Cache-Control"), whatever the case of its name; none when absent.
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;

private:
    std::string _url;
    int _statusCode;
    SysHTTPHeaders _headers;
};

} // namespace ludora
