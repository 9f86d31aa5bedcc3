/*
 * One thread polls the listening socket, a wake pipe and the connected listeners, while posts are
 * written on their callers' threads. Both share the listener table under one lock; until the
 * destructor has joined it, only the serving thread adds entries, closes listener sockets and
 * removes entries. A connection must come from the same user and then greet with the expected
 * version before a notice goes to it.
 */
#include "ludora/host/ports/SysDistributedNotificationServer.h"

#include "ludora/host/ports/SysNoticeWire.h"
#include "ludora/host/ports/SysPortSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ludora {

namespace {

// Listens on a fresh name and then moves it into place, so that a process
// watching the folder sees the socket appear only once it takes connections.
int listenAt(const std::filesystem::path& path) {
    // Short, so that it fits a socket address wherever the final name does.
    std::filesystem::path fresh = path.parent_path() / (".n" + std::to_string(::getpid()));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, because the terminating zero copied below needs a byte of
    // its own.
    if (fresh.native().size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, fresh.c_str(), fresh.native().size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    ::unlink(fresh.c_str());
    // The order matters: permissions are narrowed before listen, and the rename comes last because
    // it makes the final name appear.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::chmod(fresh.c_str(), 0600) != 0 ||
        ::listen(fd, 64) != 0 || ::rename(fresh.c_str(), path.c_str()) != 0) {
        ::unlink(fresh.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

const SysValue* member(const SysDictionary& map, std::string_view key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

std::unique_ptr<SysDistributedNotificationServer> SysDistributedNotificationServer::open(std::string_view name) {
    std::filesystem::path path;
    if (SysPortSocketPath(name, &path) != SysKernSuccess)
        return nullptr;
    int socket = listenAt(path);
    int wake[2];
    // The pipe is made only once the socket exists, so on failure the socket is the only
    // descriptor to give back.
    if (socket < 0 || ::pipe2(wake, O_CLOEXEC) != 0) {
        if (socket >= 0)
            ::close(socket);
        return nullptr;
    }
    return std::unique_ptr<SysDistributedNotificationServer>(new SysDistributedNotificationServer(socket, wake, path));
}

SysDistributedNotificationServer::SysDistributedNotificationServer(int socket, int wake[2], std::filesystem::path path)
    : _socket(socket)
    , _wake{wake[0], wake[1]}
    , _path(std::move(path)) {
    // Started in the body, when the members that serve() uses have been initialised.
    _thread = std::thread([this] { serve(); });
}

SysDistributedNotificationServer::~SysDistributedNotificationServer() {
    // Set before the byte is written, so that the thread finds it true when poll wakes. The byte
    // stays unread; the flag ends the loop.
    _closed = true;
    ::unlink(_path.c_str());
    char wake = 1;
    (void)!::write(_wake[1], &wake, 1);
    // The descriptors are closed only after the join, because the thread polls them until then.
    _thread.join();
    ::close(_socket);
    ::close(_wake[0]);
    ::close(_wake[1]);
    for (Listener& listener : _listeners)
        ::close(listener.socket);
}

// Takes new listeners, their greetings and their departures; posting happens on the callers' threads.
void SysDistributedNotificationServer::serve() {
    while (!_closed) {
        // Slots 0 and 1 are fixed and listeners start at 2, so two listeners make four entries.
        // The lock is released before poll, which lets posts go on while the thread sleeps.
        std::vector<pollfd> waiting = {{_socket, POLLIN, 0}, {_wake[0], POLLIN, 0}};
        {
            std::lock_guard guard(_lock);
            for (const Listener& listener : _listeners)
                waiting.push_back({listener.socket, POLLIN, 0});
        }
        int ready = ::poll(waiting.data(), waiting.size(), -1);
        if (ready < 0 && errno != EINTR)
            return;
        if (ready <= 0 || _closed)
            continue;
        // takeClient takes the lock itself, so it has to run before the guard below. A client it
        // adds is polled from the next round.
        if (waiting[0].revents & POLLIN)
            takeClient();
        std::lock_guard guard(_lock);
        for (std::size_t i = 2; i < waiting.size(); ++i) {
            // Poll reports hang-ups and errors without being asked, so a socket that post shut
            // down gets to readFrom as well.
            if (!waiting[i].revents)
                continue;
            auto listener = std::find_if(_listeners.begin(), _listeners.end(),
                                         [&](const Listener& each) { return each.socket == waiting[i].fd; });
            if (listener != _listeners.end())
                readFrom(*listener);
        }
        // Erasing waits for the end of the loop, so the entry readFrom works on does not move
        // under it.
        std::erase_if(_listeners, [](const Listener& listener) { return listener.socket < 0; });
    }
}

void SysDistributedNotificationServer::takeClient() {
    int client = ::accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    pid_t processID = 0;
    if (!SysPortPeerIsSameUser(client, &processID)) {
        ::close(client);
        return;
    }
    // A listener that stops reading must not hold the daemon up: its posts fail after a while instead.
    timeval patience = {2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    std::lock_guard guard(_lock);
    _listeners.push_back(Listener{client, processID});
}

// Called under the lock. A listener says only its greeting; anything else, or its end, drops it.
void SysDistributedNotificationServer::readFrom(Listener& listener) {
    if (!listener.greeted) {
        timeval patience = {2, 0};
        ::setsockopt(listener.socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        auto greeting = SysNoticeReadFrame(listener.socket);
        const SysValue* version = greeting ? member(*greeting, "version") : nullptr;
        const SysValue* bundle = greeting ? member(*greeting, "bundle-id") : nullptr;
        // Once greeted, a listener skips this block, so further input or a hang-up leads straight
        // to the close below.
        if (version && version->int64Value() == SysNoticeWireVersion && bundle && bundle->string()) {
            listener.greeted = true;
            listener.bundleIdentifier = *bundle->string();
            return;
        }
    }
    ::close(listener.socket);
    listener.socket = -1;
}

// Holds the lock throughout, so frames of two posts cannot mix on one socket. With listeners 10,
// 11 and 12 and `except` 11, two successful writes answer 2; that counts frames written, not
// frames read.
std::size_t SysDistributedNotificationServer::post(std::string_view name, const SysDictionary& userInfo,
                                                   const Audience& audience) {
    SysDictionary notice{{"name", SysValue(name)}, {"userInfo", SysValue(userInfo)}};
    std::size_t reached = 0;
    std::lock_guard guard(_lock);
    for (Listener& listener : _listeners) {
        if (!listener.greeted || listener.socket < 0)
            continue;
        if (audience.except && *audience.except == listener.processID)
            continue;
        if (audience.bundleIdentifier && *audience.bundleIdentifier != listener.bundleIdentifier)
            continue;
        if (SysNoticeWriteFrame(listener.socket, notice)) {
            ++reached;
        } else {
            ::shutdown(listener.socket, SHUT_RDWR); // the serving thread sees its end and lets it go
        }
    }
    return reached;
}

// Gives one entry per greeted connection, so a process with two connections appears twice.
std::vector<pid_t> SysDistributedNotificationServer::listeners() {
    std::vector<pid_t> processes;
    std::lock_guard guard(_lock);
    for (const Listener& listener : _listeners)
        if (listener.greeted && listener.socket >= 0)
            processes.push_back(listener.processID);
    return processes;
}

} // namespace ludora
