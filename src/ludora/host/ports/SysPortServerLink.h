#pragma once

// The daemon's side of one client's connection.

#include "ludora/host/ports/SysPort.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <sys/types.h>

namespace ludora {

class SysPortServerLink {
public:
    /// Takes over a connected socket whose peer has been checked.
    SysPortServerLink(int socket, pid_t processID);
    ~SysPortServerLink();
    SysPortServerLink(const SysPortServerLink&) = delete;
    SysPortServerLink& operator=(const SysPortServerLink&) = delete;

    /// Reads the client's hello, which comes before any message. False when it does not.
    bool readHello();
    /// The client's process (from the socket, not from what it says) and what it says it is.
    pid_t processID() const { return _processID; }
    const SysPortClientIdentity& identity() const { return _identity; }

    /// Waits for the client's next message, in the form a receiver sees it: the
    /// remote port is the client's reply port, the local port the port it was
    /// sent to (SysPortServiceWireName for the service port). False when the
    /// client is gone or sent bytes that break the framing; drop it then.
    bool receive(SysReceivedMessage& message);
    /// Called from inside `receive`, on its thread, whenever the client gives up one of its own ports (a reply
    /// port, say): the name as the client's messages carry it. Set before the first `receive`.
    void setPortDiedHandler(std::function<void(SysPortName)> handler) { _portDied = std::move(handler); }

    /// Sends a message to one of the client's ports (the header's remote port).
    /// Fails at once, never with SIGPIPE, when the client is gone.
    SysKernReturn send(std::span<const std::uint8_t> fixed, std::span<const SysData> outOfLine = {});

    /// A new name for a port of this client's on the daemon's side.
    SysPortName allocateName() { return _nextName++; }
    /// Tells the client that a port it was given is gone; its send rights to it die.
    void portDied(SysPortName name);

    /// Ends the connection from any thread; `receive` then answers false.
    void shutdown();

private:
    int _socket;
    pid_t _processID;
    SysPortClientIdentity _identity;
    std::mutex _writing;
    std::atomic<SysPortName> _nextName{2};
    std::function<void(SysPortName)> _portDied;
};

} // namespace ludora
