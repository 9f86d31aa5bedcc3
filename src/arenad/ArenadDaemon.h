#pragma once

// arenad's main loop: it takes clients on the device's socket, gives each a
// session of its own, and leaves when it has had no client for a while or is
// asked to.

#include "ludora/host/ports/SysPortListener.h"

#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace ludora::arenad {

class ArenadSession;

class ArenadDaemon {
public:
    explicit ArenadDaemon(std::chrono::milliseconds idleTimeout);
    ~ArenadDaemon();

    /// Serves until idle or terminated. Answers the program's exit status.
    int run();
    /// Stops taking clients and ends every session; `run` then returns. From any thread.
    void terminate();

private:
    struct Running {
        std::shared_ptr<ArenadSession> session;
        std::thread thread;
        bool finished = false;
    };
    int serve();
    void reapFinished();

    std::chrono::milliseconds _idleTimeout;
    std::unique_ptr<SysPortListener> _listener;
    std::mutex _lock;
    std::list<Running> _sessions;
    std::chrono::steady_clock::time_point _lastClientLeft;
};

} // namespace ludora::arenad
