#pragma once

#include "ludora/host/base/SysHTTPURLResponse.h"

#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// A web request being put together: its address and header fields.
class SysMutableURLRequest : public SysObject {
public:
    explicit SysMutableURLRequest(std::string url)
        : _url(std::move(url)) {}

    const std::string& url() const { return _url; }
    const SysHTTPHeaders& allHTTPHeaderFields() const { return _headers; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;

    /// Sets the field, replacing an earlier value of the same name in any case.
    /// Refused (false, nothing changes) for a name that is no header token or a
    /// value holding a carriage return, a line feed or a zero byte: header values
    /// can come from web pages, and such bytes would add fields of their own.
    bool setValueForHTTPHeaderField(std::string_view value, std::string_view field);
    void removeHTTPHeaderField(std::string_view field);

    bool HTTPShouldUsePipelining() const { return _pipelining; }
    void setHTTPShouldUsePipelining(bool value) { _pipelining = value; }

    /// "GET" unless set.
    const std::string& HTTPMethod() const { return _method; }
    void setHTTPMethod(std::string method) { _method = std::move(method); }
    /// The body of a POST, or none.
    const std::optional<std::string>& HTTPBody() const { return _body; }
    void setHTTPBody(std::optional<std::string> body) { _body = std::move(body); }
    void setURL(std::string url) { _url = std::move(url); }

    /// A request of its own with the same address, method, body, fields and flag.
    Ref<SysMutableURLRequest> mutableCopy() const;

private:
    std::string _url;
    SysHTTPHeaders _headers;
    bool _pipelining = false;
    std::string _method = "GET";
    std::optional<std::string> _body;
};

} // namespace ludora
