/*
 * Chooses the folder from the environment, treating an empty variable like an unset one, and
 * creates it.
 */
#include "ludora/host/base/SysDeviceFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace ludora {

namespace {
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // Without HOME the user database is asked, and /tmp is the last resort.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/tmp";
}
} // namespace

std::filesystem::path SysDeviceFolder() {
    std::filesystem::path folder;
    if (const char* named = std::getenv("LUDORA_HOME"); named && *named)
        folder = named;
    else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folder = std::filesystem::path(data) / "ludora";
    else
        folder = homeFolder() / ".local" / "share" / "ludora";
    // The path is returned even when creation fails, so callers cannot take the folder's existence
    // for granted.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

} // namespace ludora
