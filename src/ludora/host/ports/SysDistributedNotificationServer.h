#pragma once

// The daemon's side of a notice centre (SysDistributedNotificationCenter): it
// owns the notice socket in the device's run folder and posts to the processes
// that listen on it.

#include "ludora/host/base/SysValue.h"
#include "ludora/host/ports/SysPort.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace ludora {

class SysDistributedNotificationServer {
public:
    /// Who receives a notice.
    struct Audience {
        /// A process that must not receive it (the one whose request caused it).
        std::optional<pid_t> except;
        /// When set, only processes of this bundle receive it.
        std::optional<std::string> bundleIdentifier;
    };

    /// Serves the centre `name`. Call it only while holding the daemon's own lock,
    /// so that no other process can stand in for the daemon. None when the socket cannot be made.
    static std::unique_ptr<SysDistributedNotificationServer> open(std::string_view name);
    ~SysDistributedNotificationServer();
    SysDistributedNotificationServer(const SysDistributedNotificationServer&) = delete;
    SysDistributedNotificationServer& operator=(const SysDistributedNotificationServer&) = delete;

    /// Sends a notice to every greeted listener in `audience`; a listener that cannot take it is dropped.
    /// Answers how many received it.
    std::size_t post(std::string_view name, const SysDictionary& userInfo, const Audience& audience = {});
    /// The processes that listen now.
    std::vector<pid_t> listeners();

private:
    struct Listener {
        int socket = -1;
        pid_t processID = 0;
        bool greeted = false;
        std::string bundleIdentifier;
    };
    SysDistributedNotificationServer(int socket, int wake[2], std::filesystem::path path);
    void serve();
    void takeClient();
    void readFrom(Listener& listener);

    int _socket;
    int _wake[2];
    std::filesystem::path _path;
    std::atomic<bool> _closed{false};
    std::mutex _lock;
    std::vector<Listener> _listeners;
    std::thread _thread;
};

} // namespace ludora
