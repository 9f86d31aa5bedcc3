#include "core/daemon/LDArenadProcesses.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ludora {

std::vector<pid_t> LDArenadProcessesOf(const std::string& home) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        pid_t pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (pid <= 0)
            continue;
        std::ifstream commandLine(entry.path() / "cmdline");
        std::string program;
        std::getline(commandLine, program, '\0');
        if (std::filesystem::path(program).filename() != "arenad")
            continue;
        std::ifstream environment(entry.path() / "environ");
        std::string variable;
        while (std::getline(environment, variable, '\0'))
            if (variable == "LUDORA_HOME=" + home)
                found.push_back(pid);
    }
    return found;
}

} // namespace ludora
