// arenad: the daemon of one device. It is started by the library's first
// look-up and leaves by itself when no client has been connected for a while.

#include "ArenadDaemon.h"

#include "ludora/host/base/SysEnvironment.h"
#include "programs/ProgramCommandLine.h"

#include <chrono>
#include <csignal>

namespace {

std::chrono::milliseconds idleTimeout() {
    return ludora::SysEnvironmentSeconds("LUDORA_DAEMON_IDLE", 86400).value_or(std::chrono::seconds(60));
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"The daemon of one device: it carries the library's requests to the service. The library starts "
                 "it; it leaves after LUDORA_DAEMON_IDLE seconds without clients (default 60). LUDORA_HOME names "
                 "the device.",
                 "arenad"};
    ludora::programs::programDescribe(app);
    if (auto status = ludora::programs::programParse(app, argc, argv))
        return *status;
    std::signal(SIGPIPE, SIG_IGN);
    ludora::arenad::ArenadDaemon daemon(idleTimeout());
    return daemon.run();
}
