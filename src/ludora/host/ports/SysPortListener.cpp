/*
 * Makes this process the one daemon of a service and hands out its clients. Opening takes the lock
 * file, then the socket, then signals the starter. After that, `accept` polls the socket together
 * with a wake pipe, which `close` writes to so that waiting threads leave. The lock is held until
 * destruction, even after `close`, so threads must be out of `accept` by then.
 */
#include "ludora/host/ports/SysPortListener.h"

#include "ludora/host/ports/SysPortSocket.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ludora {

namespace {

void tellStarterReady() {
    const char* text = std::getenv("LUDORA_DAEMON_READY_FD");
    if (!text || !*text)
        return;
    char* end = nullptr;
    long fd = std::strtol(text, &end, 10);
    ::unsetenv("LUDORA_DAEMON_READY_FD");
    // The number must reach the end of the text and lie clear of the standard descriptors: "7"
    // passes, "7x" and "2" do not.
    if (!end || *end || fd < 3 || fd > 65535)
        return;
    char ready = 1;
    (void)!::write(static_cast<int>(fd), &ready, 1);
    ::close(static_cast<int>(fd));
}

} // namespace

std::unique_ptr<SysPortListener> SysPortListener::open(std::string_view serviceName, SysKernReturn* error) {
    SysKernReturn ignored;
    if (!error)
        error = &ignored;
    std::filesystem::path path;
    if ((*error = SysPortSocketPath(serviceName, &path)) != SysKernSuccess)
        return nullptr;
    std::string lockPath = path.native() + ".lock";
    int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        *error = SysBootstrapNotPrivileged;
        return nullptr;
    }
    // Must come before `SysPortListen`, which unlinks the socket path and would otherwise cut off
    // a running daemon. The lock belongs to the open file, so a second listener in this same
    // process is refused too.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        *error = SysBootstrapServiceActive;
        return nullptr;
    }
    int socket = SysPortListen(path);
    int wake[2];
    // When the socket failed, no pipe was made, so only the lock is left to close.
    if (socket < 0 || ::pipe2(wake, O_CLOEXEC) != 0) {
        if (socket >= 0)
            ::close(socket);
        ::close(lock);
        *error = SysBootstrapStartFailed;
        return nullptr;
    }
    // Only now can a client connect, so the starter must not hear of it sooner.
    tellStarterReady();
    return std::unique_ptr<SysPortListener>(new SysPortListener(socket, lock, wake, path));
}

SysPortListener::SysPortListener(int socket, int lock, int wake[2], std::filesystem::path path)
    : _socket(socket)
    , _lock(lock)
    , _wake{wake[0], wake[1]}
    , _path(std::move(path)) {}

SysPortListener::~SysPortListener() {
    // Removes the socket file while the lock is still held, so it cannot be the file of the next
    // daemon.
    close();
    ::close(_socket);
    ::close(_wake[0]);
    ::close(_wake[1]);
    ::close(_lock); // releases the service to the next daemon
}

std::unique_ptr<SysPortServerLink> SysPortListener::accept(std::optional<std::chrono::milliseconds> timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    while (!_closed) {
        int wait = -1;
        if (timeout) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return nullptr;
            wait = static_cast<int>(left.count());
        }
        pollfd waiting[2] = {{_socket, POLLIN, 0}, {_wake[0], POLLIN, 0}};
        int ready = ::poll(waiting, 2, wait);
        if (ready < 0 && errno != EINTR)
            return nullptr;
        // Timeouts, interruptions and wake-ups all go round again; the loop's head decides whether
        // to end.
        if (ready <= 0 || _closed || !(waiting[0].revents & POLLIN))
            continue;
        int client = ::accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        pid_t processID = 0;
        if (!SysPortPeerIsSameUser(client, &processID)) {
            ::close(client); // another user's process: the daemon holds this user's secrets
            // The deadline stays as it was, so clients turned away do not lengthen the wait.
            continue;
        }
        return std::make_unique<SysPortServerLink>(client, processID);
    }
    return nullptr;
}

void SysPortListener::close() {
    if (_closed.exchange(true))
        return;
    ::unlink(_path.c_str());
    ::shutdown(_socket, SHUT_RDWR);
    // Written after `_closed` is set, so a woken thread sees it. Nobody reads the byte, so the
    // pipe stays readable for every waiting thread.
    char wake = 1;
    (void)!::write(_wake[1], &wake, 1);
}

} // namespace ludora
