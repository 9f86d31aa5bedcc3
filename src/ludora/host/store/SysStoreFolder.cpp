#include "ludora/host/store/SysStoreFolder.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysPropertyList.h"

namespace ludora {

std::filesystem::path SysStoreFolder() {
    return SysDeviceFolder() / "Store";
}

std::optional<SysValue> SysStoreReadFile(std::string_view name) {
    std::error_code failure;
    std::filesystem::path path = SysStoreFolder() / name;
    if (!std::filesystem::is_regular_file(path, failure))
        return std::nullopt;
    // The files are small; a bigger one is not ours.
    SysReadLimits limits;
    limits.maxBytes = 4u << 20;
    return SysJSON::readFile(path, nullptr, limits);
}

} // namespace ludora
