#pragma once

// The daemon's listening socket for a service: one daemon per service and
// device, held by a lock file for as long as the listener lives.

#include "ludora/host/ports/SysPortServerLink.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace ludora {

class SysPortListener {
public:
    /// Listens for the service, and tells a starting client (LUDORA_DAEMON_READY_FD)
    /// that it does. SysBootstrapServiceActive when another daemon serves it already.
    static std::unique_ptr<SysPortListener> open(std::string_view serviceName, SysKernReturn* error = nullptr);
    ~SysPortListener();
    SysPortListener(const SysPortListener&) = delete;
    SysPortListener& operator=(const SysPortListener&) = delete;

    /// The next client of this user, waiting at most `timeout` (for ever when none);
    /// none when the time passed or the listener was closed. Clients of other users
    /// are turned away here.
    std::unique_ptr<SysPortServerLink> accept(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    /// Stops listening, from any thread: no new client can connect, `accept` returns none.
    void close();
    bool isClosed() const { return _closed; }

private:
    SysPortListener(int socket, int lock, int wake[2], std::filesystem::path path);

    int _socket;
    int _lock;
    int _wake[2];
    std::filesystem::path _path;
    std::atomic<bool> _closed{false};
};

} // namespace ludora
