// The peak resident memory of the leaderboard example (examples/leaderboard.cpp) while it signs in,
// reports a score and prints the board, against a service of its own in a temporary folder. Prints
// "signed_in_megabytes MEASURED LIMIT" and appends that line to $LUDORA_FIGURES.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string build = LUDORA_BUILD_BINARY_DIR;
const std::string binaries = build + "/bin/";
const char* const password = "a long password for the benchmark";
constexpr double limitMegabytes = 30;

/// Starts a program with `input` on its standard input; reads its first line of output when asked,
/// and otherwise sends its output nowhere.
pid_t spawn(std::vector<std::string> arguments, const std::string& input, std::string* firstLine = nullptr) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (firstLine)
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    [[maybe_unused]] auto written = ::write(in[1], input.data(), input.size());
    ::close(in[1]);
    if (firstLine) {
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            *firstLine += c;
    }
    ::close(out[0]);
    return pid;
}

bool runTool(std::vector<std::string> arguments, const std::string& input = {}) {
    pid_t pid = spawn(std::move(arguments), input);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main() {
    char pattern[] = "/tmp/ludora-memory-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    fs::path folder = pattern;
    fs::path data = folder / "service";
    ::setenv("LUDORA_HOME", (folder / "device").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    fs::create_directories(folder / "device");

    int status = 1;
    pid_t service = -1;
    if (runTool({binaries + "arenet", "--data", data, "games", "load", build + "/examples/ludora-game.json"}) &&
        runTool({binaries + "arenet", "--data", data, "accounts", "add", "ann@example.org", "--alias", "Ann"},
                std::string(password) + "\n")) {
        std::string serving;
        service = spawn({binaries + "arenet", "--data", data, "serve", "--port", "0", "--idle", "0"}, {}, &serving);
        const std::string prefix = "arenet: serving ";
        std::string fingerprint;
        std::ifstream(data / "certificate.sha256") >> fingerprint;
        if (serving.rfind(prefix, 0) == 0) {
            ::setenv("LUDORA_SERVICE", serving.substr(prefix.size()).c_str(), 1);
            ::setenv("LUDORA_SERVICE_FINGERPRINT", fingerprint.c_str(), 1);
            pid_t game = spawn({build + "/examples/leaderboard", "100", "ann@example.org"}, password);
            int gameStatus = 0;
            struct rusage usage {};
            if (game > 0 && ::wait4(game, &gameStatus, 0, &usage) == game && WIFEXITED(gameStatus) &&
                WEXITSTATUS(gameStatus) == 0) {
                double megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
                std::printf("signed_in_megabytes %.1f %g\n", megabytes, limitMegabytes);
                if (const char* figures = std::getenv("LUDORA_FIGURES"); figures && *figures)
                    if (FILE* file = std::fopen(figures, "a")) {
                        std::fprintf(file, "signed_in_megabytes %.1f %g\n", megabytes, limitMegabytes);
                        std::fclose(file);
                    }
                status = 0;
            } else {
                std::fprintf(stderr, "the example did not finish (status %d)\n", gameStatus);
            }
        }
    }
    runTool({binaries + "arenactl", "stop"});
    if (service > 0) {
        ::kill(service, SIGTERM);
        ::waitpid(service, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
