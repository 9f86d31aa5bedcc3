// arenad: the daemon of one device. It is started by the library's first
// look-up and leaves by itself when no client has been connected for a while.

#include "ArenadDaemon.h"

#include "ludora/host/base/SysEnvironment.h"

#include <chrono>
#include <csignal>

namespace {

std::chrono::milliseconds idleTimeout() {
    return ludora::SysEnvironmentSeconds("LUDORA_DAEMON_IDLE", 86400).value_or(std::chrono::seconds(60));
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    ludora::arenad::ArenadDaemon daemon(idleTimeout());
    return daemon.run();
}
