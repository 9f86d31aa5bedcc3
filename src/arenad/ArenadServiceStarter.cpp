/*
 * Finds the arenet program and runs it in two ways: detached, as the long-lived loopback service,
 * or as a short tool whose output and exit status are collected. Starting the service is
 * serialised between processes by a lock file in its data folder, and readiness is judged by
 * whether a TCP connection succeeds. The lock must be held from before the first connection test
 * until the wait ends, or two processes could each find nothing listening and both start a
 * service.
 */
#include "ArenadServiceStarter.h"

#include "ArenadLink.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysEnvironment.h"
#include "ludora/host/base/SysLog.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/close_range.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ludora::arenad {

namespace {

bool isProgram(const std::filesystem::path& path) {
    // The error_code overload keeps a missing or unreadable path from throwing; it just counts as
    // no program.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored) && ::access(path.c_str(), X_OK) == 0;
}

// Whether something takes TCP connections at the address: the service is up.
bool answers(const ArenadServiceAddress& address) {
    boost::asio::io_context context;
    boost::asio::ip::tcp::resolver resolver(context);
    boost::system::error_code error;
    auto endpoints = resolver.resolve(address.host, address.port, error);
    if (error)
        return false;
    boost::asio::ip::tcp::socket socket(context);
    // Tries the resolved endpoints in turn until one accepts. The connection itself is not used
    // and closes with the socket on return.
    boost::asio::connect(socket, endpoints, error);
    return !error;
}

std::chrono::milliseconds startTimeout() {
    return SysEnvironmentSeconds("LUDORA_DAEMON_START_TIMEOUT", 3600).value_or(std::chrono::seconds(10));
}

// Starts the program detached: its own session, not our child, with no descriptor of ours (arenad's own lock
// among them) left open in it.
bool spawnDetached(const std::filesystem::path& program, const std::filesystem::path& log) {
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setsid();
        // The middle process exits at once, so the service is orphaned and needs no reaping by
        // arenad. Not being the session's leader, it cannot pick up a controlling terminal either.
        // _exit skips the exit handlers and stdio buffers copied from arenad.
        if (::fork() != 0)
            ::_exit(0);
        int null = ::open("/dev/null", O_RDWR);
        int errors = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
        }
        ::dup2(errors >= 0 ? errors : null, 2);
        ::syscall(SYS_close_range, 3u, ~0u, 0u);
        const char* argv[] = {program.c_str(), "serve", nullptr};
        ::execve(program.c_str(), const_cast<char* const*>(argv), environ);
        ::_exit(127);
    }
    // Reaps only the middle process, which ends immediately. True therefore means that the first
    // fork worked; a program that fails to exec shows up later, as a service that never takes
    // connections.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> ArenadServiceProgramPath() {
    // A LUDORA_ARENET that names no executable file ends the search with none instead of falling
    // through to the other places.
    if (const char* named = std::getenv("LUDORA_ARENET"); named && *named)
        return isProgram(named) ? std::optional<std::filesystem::path>(named) : std::nullopt;
    // Beside arenad, as a build tree has it, or in the installed prefix's bin from its libexec/ludora.
    if (std::filesystem::path self = SysApplication::executablePath(); !self.empty()) {
        if (std::filesystem::path beside = self.parent_path() / "arenet"; isProgram(beside))
            return beside;
        // From /usr/libexec/ludora/arenad this gives /usr/bin/arenet once the ".." parts are
        // folded away.
        if (std::filesystem::path installed = self.parent_path() / ".." / ".." / "bin" / "arenet"; isProgram(installed))
            return installed.lexically_normal();
    }
#ifdef LUDORA_BUILD_BINARY_DIR
    if (std::filesystem::path built = std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "bin" / "arenet";
        isProgram(built))
        return built;
#endif
    return std::nullopt;
}

// `failure` is written without a check, so it must not be null; it is left untouched on success.
bool ArenadStartLoopbackService(const ArenadServiceAddress& address, std::string* failure) {
    auto program = ArenadServiceProgramPath();
    if (!program) {
        *failure = "the service is not running and its program cannot be found";
        return false;
    }
    std::filesystem::path data = ArenadServiceDataFolder();
    std::error_code made;
    std::filesystem::create_directories(data, made);
    ::chmod(data.c_str(), 0700);
    int lock = ::open((data / "start.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        *failure = "cannot open the service's start lock";
        return false;
    }
    // One deadline covers both waits: time spent on the lock is taken from the time left for the
    // service to come up.
    auto deadline = std::chrono::steady_clock::now() + startTimeout();
    // Another device's arenad may be starting it: wait for its lock, then find the service running.
    while (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means that another process holds the lock, and EINTR that a signal came;
        // both are retried until the deadline. Any other error gives up at once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(lock);
            *failure = "the service's start lock stayed taken";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Tested only now that the lock is held: whoever waited for another starter finds its service
    // here and skips the spawn.
    bool up = answers(address);
    if (!up) {
        SysLog::write("arenad: starting the service " + program->string());
        if (!spawnDetached(*program, data / "arenet.log")) {
            ::close(lock);
            *failure = "cannot start the service";
            return false;
        }
        // The service says nothing when it is ready; it is when it takes connections.
        while (!(up = answers(address)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ::close(lock);
    // On a timeout the spawned program is not stopped, so a later call may still find it
    // answering.
    if (!up)
        *failure = "the service did not start in time";
    return up;
}

std::optional<int> ArenadRunServiceTool(const std::vector<std::string>& arguments, std::string* output) {
    auto program = ArenadServiceProgramPath();
    if (!program)
        return std::nullopt;
    std::vector<std::string> words{program->string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `words`, which must not change or go away before the spawn.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipe[2];
    // Close-on-exec keeps both pipe ends out of the program; the copies made by dup2 as its
    // descriptors 1 and 2 do not carry the flag and stay open.
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    pid_t child = 0;
    int spawned = ::posix_spawn(&child, program->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    // posix_spawn returns the error number itself and does not report through errno.
    if (spawned != 0) {
        ::close(pipe[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    // Reading ends at 0, which comes once every copy of the write end is closed; that is why the
    // parent closes its own first.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        // Past 64 KiB the output is still read but dropped, since a full pipe would block the
        // program and the wait below would never end. The last piece may overshoot, to 69631 bytes
        // at most.
        if (text.size() < 65536)
            text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (output)
        *output = std::move(text);
    // A program ended by a signal has no exit status and gives none, though its output has been
    // handed over.
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

} // namespace ludora::arenad
