#include "ludora/core/LDInstallation.h"

#include "ludora/host/base/SysApplication.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace ludora {

namespace fs = std::filesystem;

namespace {

bool holdsBundle(const fs::path& prefix) {
    std::error_code ignored;
    return !prefix.empty() && fs::is_directory(prefix / "share" / "ludora", ignored);
}

/// The prefix of the first arenactl on PATH, through any links to it.
std::optional<fs::path> prefixOnPath() {
    const char* path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    std::string_view rest = path;
    while (!rest.empty()) {
        std::string_view folder = rest.substr(0, rest.find(':'));
        rest.remove_prefix(std::min(rest.size(), folder.size() + 1));
        // An empty or relative entry would make the answer depend on the working folder.
        if (folder.empty() || folder.front() != '/')
            continue;
        fs::path tool = fs::path(folder) / "arenactl";
        if (::access(tool.c_str(), X_OK) != 0)
            continue;
        std::error_code error;
        fs::path resolved = fs::canonical(tool, error);
        if (!error && holdsBundle(resolved.parent_path().parent_path()))
            return resolved.parent_path().parent_path();
    }
    return std::nullopt;
}

} // namespace

std::optional<fs::path> LDInstalledPrefix() {
    // The running program's own prefix: PREFIX/bin/game, or PREFIX/libexec/ludora/arenad.
    if (fs::path own = SysApplication::systemRootDirectory(); holdsBundle(own))
        return own;
    if (fs::path self = SysApplication::executablePath();
        self.parent_path().filename() == "ludora" && self.parent_path().parent_path().filename() == "libexec") {
        if (fs::path prefix = self.parent_path().parent_path().parent_path(); holdsBundle(prefix))
            return prefix;
    }
#ifdef LUDORA_BUILD_BINARY_DIR
    // What is built beside this library uses that build, never an installation that PATH happens to name.
    if (std::error_code ignored; fs::is_directory(LUDORA_BUILD_BINARY_DIR, ignored))
        return std::nullopt;
#endif
    return prefixOnPath();
}

} // namespace ludora
