/*
 * Turns service names into socket paths and opens either end of them. Both sides go through the
 * same folder and address checks, so a name that is refused or too long fails before any socket
 * exists. Connecting also checks the peer's user, whereas a listener has to do so for each client
 * it accepts.
 */
#include "ludora/host/ports/SysPortSocket.h"

#include "ludora/host/base/SysDeviceFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ludora {

namespace {

bool fillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string& text = path.native();
    address = {};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well: with Linux's 108-byte `sun_path`, the longest path is
    // 107 bytes.
    if (text.empty() || text.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

/// A new stream socket for the port at `path`, with its address; -1 when the path does not fit or no socket
/// can be made.
int streamSocketFor(const std::filesystem::path& path, sockaddr_un& address) {
    if (!fillAddress(path, address))
        return -1;
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

} // namespace

SysKernReturn SysPortRunFolder(std::filesystem::path* folder) {
    std::filesystem::path run = SysDeviceFolder() / "run";
    if (::mkdir(run.c_str(), 0700) != 0 && errno != EEXIST)
        return SysBootstrapNotPrivileged;
    struct stat facts = {};
    // `lstat` does not follow a symbolic link, so a link named "run" fails the directory test.
    // Mode 0750 is refused, since 0750 & 077 leaves 050; 0700 passes.
    if (::lstat(run.c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != ::getuid() ||
        (facts.st_mode & 077) != 0)
        return SysBootstrapNotPrivileged;
    *folder = run;
    return SysKernSuccess;
}

SysKernReturn SysPortSocketPath(std::string_view serviceName, std::filesystem::path* path) {
    // The explicit length 2 keeps the zero byte in the searched set. A slash or ".." would lead
    // out of the run folder.
    if (serviceName.empty() || serviceName == "." || serviceName == ".." ||
        serviceName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        return SysBootstrapUnknownService;
    std::filesystem::path run;
    if (SysKernReturn result = SysPortRunFolder(&run); result != SysKernSuccess)
        return result;
    *path = run / std::string(serviceName);
    sockaddr_un probe;
    if (!fillAddress(*path, probe))
        return SysBootstrapNameTooLong;
    return SysKernSuccess;
}

bool SysPortPeerIsSameUser(int socket, pid_t* processID) {
    ucred peer = {};
    socklen_t length = sizeof peer;
    // The kernel supplies these credentials, not the peer's messages. `processID` is written only
    // when the users match.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer)
        return false;
    if (peer.uid != ::getuid())
        return false;
    if (processID)
        *processID = peer.pid;
    return true;
}

int SysPortConnect(const std::filesystem::path& path) {
    sockaddr_un address;
    int fd = streamSocketFor(path, address);
    if (fd < 0)
        return -1;
    int result;
    do
        result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    // A listener of another user is treated like no listener at all.
    if (result != 0 || !SysPortPeerIsSameUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int SysPortListen(const std::filesystem::path& path) {
    sockaddr_un address;
    int fd = streamSocketFor(path, address);
    if (fd < 0)
        return -1;
    ::unlink(path.c_str());
    // `bind` fails on an existing file, hence the unlink above; the caller must hold the service's
    // lock for that. The mode is narrowed before `listen`, so nobody can connect while it is still
    // wider.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
        ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace ludora
