// arenet: the game service. One process serves every device over HTTPS.

#include "ArenetCommands.h"

#include <csignal>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    return ludora::arenet::ArenetCommands::run(argc, argv);
}
