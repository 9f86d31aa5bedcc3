#pragma once

// The command line: `arenet serve`, `arenet games load FILE`, `arenet accounts add NAME --alias ALIAS`
// (the password on standard input), `arenet accounts set-state NAME STATE`,
// `arenet scores add GAME CATEGORY NAME VALUE [--days-ago DAYS]` and `arenet backup FILE`.

namespace ludora::arenet {

class ArenetCommands {
public:
    /// Runs the command that the arguments name; answers the process's exit status.
    static int run(int argc, char** argv);
};

} // namespace ludora::arenet
