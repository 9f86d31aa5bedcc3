#include "ludora/host/store/SysInstalledApplications.h"

#include "ludora/host/store/SysStoreFolder.h"

namespace ludora {

SysDictionary SysInstalledApplications::applicationsWithBundleIdentifier(std::string_view bundleIdentifier) {
    SysDictionary found;
    std::optional<SysValue> registry = SysStoreReadFile("installed.json");
    if (!registry || !registry->dictionary())
        return found;
    if (registry->dictionary()->find(bundleIdentifier) != registry->dictionary()->end())
        found.emplace(std::string(bundleIdentifier), SysDictionary{});
    return found;
}

} // namespace ludora
