/*
 * Finds the game file in a client's resource folder and hands it to the service tool, keeping each
 * loaded file's write time so that later connections skip it.
 */
#include "ArenadGames.h"

#include "ArenadDevice.h"
#include "ArenadServiceStarter.h"

#include "ludora/host/base/SysLog.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace ludora::arenad {

void ArenadLoadGameOf(const SysPortClientIdentity& identity) {
    if (identity.resourceFolder.empty() || !ArenadDevice::shared().link().address().ownLoopback)
        return;
    std::filesystem::path file = std::filesystem::path(identity.resourceFolder) / ArenadGameFileName;
    std::error_code error;
    auto changed = std::filesystem::last_write_time(file, error);
    if (error || !std::filesystem::is_regular_file(file, error))
        return;
    // One load at a time, and none again for a file that has not changed.
    static auto* lock = new std::mutex;
    // Never freed, like the lock, so a thread still in here while the process exits finds both
    // intact.
    static auto* loaded = new std::map<std::filesystem::path, std::filesystem::file_time_type>;
    std::lock_guard guard(*lock);
    if (auto found = loaded->find(file); found != loaded->end() && found->second == changed)
        return;
    std::string output;
    auto status = ArenadRunServiceTool({"games", "load", file.string()}, &output);
    // Only a success is remembered, so a file the service refused is tried again at the next call,
    // even if it has not changed.
    if (status == 0) {
        (*loaded)[file] = changed;
        return;
    }
    SysLog::write("arenad: the service did not take " + file.string() +
                  (status ? " (status " + std::to_string(*status) + "): " + output : ": the service cannot be run"));
}

} // namespace ludora::arenad
