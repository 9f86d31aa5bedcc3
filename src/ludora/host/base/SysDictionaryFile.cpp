/*
 * Parses the file as JSON and copies out the top-level dictionary; a top-level array, for
 * instance, gives nothing.
 */
#include "ludora/host/base/SysDictionaryFile.h"

#include "ludora/host/base/SysPropertyList.h"

namespace ludora {

std::optional<SysDictionary> SysReadDictionaryFile(const std::filesystem::path& path) {
    auto value = SysJSON::readFile(path);
    if (!value || !value->dictionary())
        return std::nullopt;
    return *value->dictionary();
}

} // namespace ludora
