#include "ludora/core/daemon/LDDaemonLauncher.h"

#include "ludora/core/LDInstallation.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace ludora {

namespace {

bool isProgram(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::filesystem::path> LDDaemonProgramPath() {
    if (const char* named = std::getenv("LUDORA_ARENAD"); named && *named)
        return isProgram(named) ? std::optional<std::filesystem::path>(named) : std::nullopt;
    // An installed prefix first, so that a moved installation never reaches back
    // into the tree it was built in.
    if (auto prefix = LDInstalledPrefix()) {
        std::filesystem::path installed = *prefix / "libexec" / "ludora" / "arenad";
        if (isProgram(installed))
            return installed.lexically_normal();
    }
#ifdef LUDORA_BUILD_BINARY_DIR
    if (std::filesystem::path built = std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "bin" / "arenad";
        isProgram(built))
        return built;
#endif
    return std::nullopt;
}

void LDDaemonRegisterLauncher() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (auto program = LDDaemonProgramPath())
            SysBootstrapRegisterLauncher(LDDaemonServiceName, {program->native()});
    });
}

SysKernReturn LDDaemonLookUpServicePort(SysPortName* port) {
    LDDaemonRegisterLauncher();
    return SysBootstrapLookUp(LDDaemonServiceName, port);
}

} // namespace ludora
