#pragma once

#include <string>
#include <vector>

namespace ludora {

/// A screen that a service URL can lead into: it shows what the path names, or passes the rest on.
class LDURLHandling {
public:
    virtual ~LDURLHandling() = default;

    virtual void _ldHandleURLPathComponentsQuery(const std::vector<std::string>& components,
                                                 const std::string& query) = 0;
};

} // namespace ludora
