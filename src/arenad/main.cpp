// arenad: the daemon of one device. It is started by the library's first
// look-up and leaves by itself when no client has been connected for a while.

#include "ArenadDaemon.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

namespace {

std::chrono::milliseconds idleTimeout() {
    if (const char* text = std::getenv("LUDORA_DAEMON_IDLE"); text && *text) {
        char* end = nullptr;
        double seconds = std::strtod(text, &end);
        if (end && *end == 0 && seconds > 0 && seconds < 86400)
            return std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    }
    return std::chrono::seconds(60);
}

} // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    ludora::arenad::ArenadDaemon daemon(idleTimeout());
    return daemon.run();
}
