#pragma once

#include "ludora/host/base/SysURL.h"
#include "ludora/host/base/SysValue.h"

#include <optional>
#include <string_view>

namespace ludora {

inline constexpr const char* LDURLComponentHTTPSScheme = "https";

/// True when the address's scheme is "https".
bool _ldIsSecure(const SysURL& url);

/// The address with each entry of `parameters` whose value is present appended as "key=value", after "?"
/// or, when it has a query already, "&". Keys and values go in as they are: a caller escapes them first.
/// The address itself when there is nothing to add or the result is no URL.
SysURL _ldURLByAddingQueryParameters(const SysURL& url, const std::optional<SysDictionary>& parameters);

/// The address with its scheme replaced by `scheme` (the ":" stays); none when that makes no URL.
std::optional<SysURL> _ldURLByReplacingSchemeWithScheme(const SysURL& url, std::string_view scheme);

} // namespace ludora
