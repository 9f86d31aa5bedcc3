#include "ludora/core/LDURLAdditions.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

bool _ldIsSecure(const SysURL& url) {
    return url.scheme() == LDURLComponentHTTPSScheme;
}

SysURL _ldURLByAddingQueryParameters(const SysURL& url, const std::optional<SysDictionary>& parameters) {
    if (!parameters || url.absoluteString().empty())
        return url;
    std::string text = url.absoluteString();
    const char* separator = url.query() ? "&" : "?";
    for (const auto& [key, value] : *parameters) {
        if (value.isNull())
            continue;
        text += SysFormat("%@%@=%@", separator, key, value);
        separator = "&";
    }
    auto made = SysURL::parse(text);
    return made ? *made : url;
}

std::optional<SysURL> _ldURLByReplacingSchemeWithScheme(const SysURL& url, std::string_view scheme) {
    std::string rest = url.absoluteString().substr(url.scheme().size());
    return SysURL::parse(std::string(scheme) + rest);
}

} // namespace ludora
