#pragma once

// Where a service's socket lives and how both sides open it. The socket lies
// in the device folder's "run" folder, which only the user may enter; each side
// also checks that its peer runs as the same user.

#include "ludora/host/ports/SysPort.h"

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace ludora {

/// The folder of the device's sockets, made (0700) when missing. Refused with
/// SysBootstrapNotPrivileged when it belongs to another user or others may enter it.
SysKernReturn SysPortRunFolder(std::filesystem::path* folder);
/// The socket path of a service; SysBootstrapUnknownService for a name that cannot be a file name.
SysKernReturn SysPortSocketPath(std::string_view serviceName, std::filesystem::path* path);

/// Whether the peer of a connected socket runs as this process's user; its process id when it does.
bool SysPortPeerIsSameUser(int socket, pid_t* processID = nullptr);

/// Connects to a service's socket. -1 when nobody listens there or the peer is another user.
int SysPortConnect(const std::filesystem::path& path);
/// Binds and listens on a socket path, replacing a stale socket file. -1 on failure.
int SysPortListen(const std::filesystem::path& path);

} // namespace ludora
