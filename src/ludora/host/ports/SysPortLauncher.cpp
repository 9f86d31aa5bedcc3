/*
 * Finds the daemon behind a service name and starts it when nobody listens yet. A lookup asks the
 * port table for a link, passing on whether a launcher is registered, and then hands out one send
 * right name per service. A start takes a per-service file lock, probes the socket, spawns the
 * program detached and waits on a pipe for one byte from it. The launcher registry has its own
 * lock, which is not held while a daemon starts.
 */
#include "ludora/host/ports/SysPort.h"

#include "ludora/host/base/SysEnvironment.h"
#include "ludora/host/ports/SysPortInternal.h"
#include "ludora/host/ports/SysPortSocket.h"
#include "ludora/host/ports/SysPortTable.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ludora {

namespace {

struct Launchers {
    std::mutex lock;
    std::map<std::string, std::vector<std::string>, std::less<>> byService;
};
Launchers& launchers() {
    // Never deleted, so a call made while static objects are being destroyed still finds a valid
    // registry.
    static auto* registry = new Launchers;
    return *registry;
}

std::chrono::milliseconds startTimeout() {
    return SysEnvironmentSeconds("LUDORA_DAEMON_START_TIMEOUT", 3600).value_or(std::chrono::seconds(10));
}

// Only one process at a time starts a daemon; the others wait here and then find it running.
bool lockWithin(int fd, std::chrono::steady_clock::time_point deadline) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        // Checked only after a failed attempt, so a free lock is taken even when the deadline has
        // already passed.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Starts the program detached (its own session, not our child) with its
// standard input and output on /dev/null, its standard error appended to
// `logPath` (never the caller's, which would stay open for as long as the
// daemon lives), and `readyFd` open for it to signal on.
bool spawnDetached(const std::vector<std::string>& arguments, int readyFd, const std::string& logPath) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    // The 23 characters are the variable's name with its equals sign. An inherited entry is
    // dropped so that the daemon finds only the one added below.
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).substr(0, 23) != "LUDORA_DAEMON_READY_FD=")
            environment.emplace_back(*entry);
    environment.push_back("LUDORA_DAEMON_READY_FD=" + std::to_string(readyFd));
    // Pointers are collected only once `environment` is complete, because a growing vector moves
    // its strings and would leave earlier pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    // Between fork and exec only calls that are safe in a child of a threaded process.
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setsid();
        if (::fork() != 0)
            ::_exit(0);
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        // Comes after /dev/null is in place: if the log cannot be opened, standard error simply
        // stays on /dev/null.
        if (int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600); log >= 0)
            ::dup2(log, 2);
        // The daemon keeps nothing of ours but the pipe it signals on.
        ::close_range(3, static_cast<unsigned>(readyFd) - 1, 0);
        ::close_range(static_cast<unsigned>(readyFd) + 1, ~0u, 0);
        ::fcntl(readyFd, F_SETFD, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Reaps the intermediate child, which exits right after the second fork, so no zombie stays
    // behind and the wait is short.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Says only that the first fork worked. A failed second fork or `execve` shows up later as end
    // of file on the ready pipe.
    return true;
}

// Waits until the daemon says that it listens, or closes its end by exiting.
SysKernReturn awaitReady(int readFd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Worked out afresh in each round, so interrupted waits do not extend the total time.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return SysBootstrapStartTimedOut;
        pollfd waiting = {readFd, POLLIN, 0};
        int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return SysBootstrapStartTimedOut;
        char byte;
        ssize_t got = ::read(readFd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // One byte means that the daemon listens. Zero bytes mean that the last write end closed
        // without a signal, as when `execve` fails and the child exits with 127.
        return got == 1 ? SysKernSuccess : SysBootstrapStartFailed;
    }
}

} // namespace

void SysBootstrapRegisterLauncher(std::string serviceName, std::vector<std::string> arguments) {
    std::lock_guard guard(launchers().lock);
    // Registering a service again replaces its arguments. An empty list counts as no launcher,
    // because the lookup below refuses it.
    launchers().byService[std::move(serviceName)] = std::move(arguments);
}

// Copies the arguments out under the lock, so the caller can use them while others register.
// `arguments` is left untouched when the answer is false.
bool SysPortLauncherFor(const std::string& serviceName, std::vector<std::string>* arguments) {
    std::lock_guard guard(launchers().lock);
    auto found = launchers().byService.find(serviceName);
    if (found == launchers().byService.end() || found->second.empty())
        return false;
    *arguments = found->second;
    return true;
}

SysKernReturn SysPortStartDaemon(const std::string& serviceName) {
    std::vector<std::string> arguments;
    if (!SysPortLauncherFor(serviceName, &arguments))
        return SysBootstrapUnknownService;
    std::filesystem::path socketPath;
    if (SysKernReturn result = SysPortSocketPath(serviceName, &socketPath); result != SysKernSuccess)
        return result;
    // One deadline covers both the wait for the lock and the wait for the daemon: with 10 seconds
    // in all, 4 spent on the lock leave 6 for the start.
    auto deadline = std::chrono::steady_clock::now() + startTimeout();

    // This must not be the listener's ".lock" file: the new daemon locks that one without waiting
    // while this lock is still held here, and would take the service for active.
    std::string lockPath = socketPath.native() + ".launch";
    int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return SysBootstrapStartFailed;
    if (!lockWithin(lockFd, deadline)) {
        ::close(lockFd);
        return SysBootstrapStartTimedOut;
    }
    SysKernReturn result = SysKernSuccess;
    // Probed only with the lock held; a probe made before it could miss a daemon that another
    // process was just starting.
    if (int probe = SysPortConnect(socketPath); probe >= 0) {
        ::close(probe); // another process started it while we waited
    } else {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            result = SysBootstrapStartFailed;
        } else {
            if (ready[1] < 3) { // keep it clear of the standard descriptors that the child replaces
                // Gives the lowest free descriptor from 3 up. On failure it is -1, which the test
                // below turns into a failed start.
                int moved = ::fcntl(ready[1], F_DUPFD_CLOEXEC, 3);
                ::close(ready[1]);
                ready[1] = moved;
            }
            bool spawned = ready[1] >= 0 && spawnDetached(arguments, ready[1], socketPath.native() + ".log");
            ::close(ready[1]);
            // Our own write end has to be closed before this wait. Left open, it would hold back
            // end of file, and a daemon that died early would be noticed only at the deadline.
            result = spawned ? awaitReady(ready[0], deadline) : SysBootstrapStartFailed;
            ::close(ready[0]);
        }
    }
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return result;
}

SysKernReturn SysBootstrapLookUp(std::string_view serviceName, SysPortName* port) {
    std::string service(serviceName);
    std::vector<std::string> unused;
    bool canStart = SysPortLauncherFor(service, &unused);
    SysPortTable& table = SysPortTable::shared();
    std::shared_ptr<SysPortLink> link;
    // Only an unreachable destination is reworded as an unknown service; other errors reach the
    // caller as they are.
    if (SysKernReturn result = table.linkForService(service, canStart, &link); result != SysKernSuccess)
        return result == SysMsgSendInvalidDest ? SysBootstrapUnknownService : result;
    std::lock_guard guard(table.lock);
    // Searching and inserting happen under one hold of the table lock, so repeated or simultaneous
    // lookups of a service get the same name.
    auto known = table.servicePorts.find(service);
    if (known == table.servicePorts.end()) {
        SysPortName name = table.newName();
        SysPortSendRight right;
        right.service = service;
        table.sendRights.emplace(name, std::move(right));
        known = table.servicePorts.emplace(service, name).first;
    }
    *port = known->second;
    return SysKernSuccess;
}

} // namespace ludora
