#pragma once

// A small daemon run inside the test process: it answers the rendezvous with a
// request port and echoes what it is sent, so that a test can watch the
// library's side of the ports work against a real socket.

#include "ludora/host/ports/SysPortListener.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludora::test {

enum EchoId : std::int32_t {
    EchoRendezvous = 67000, // answered with 67100 carrying a request port
    EchoReply = 1000,       // the message comes back to the reply port, id + 100
    EchoVanish = 1001,      // the server drops the client without answering
    EchoKillPort = 1002,    // the server gives up the request port the message came on
    EchoToDescriptor = 1004 // the message goes, id + 100, to the port in its first descriptor
};

class EchoServer {
public:
    explicit EchoServer(std::string service);
    ~EchoServer();
    bool isListening() const { return _listener != nullptr; }
    /// Closes the listener and every client's connection, as a killed daemon would.
    void stop();
    std::size_t helloCount();
    SysPortClientIdentity lastIdentity();
    /// Waits until some client has said that its port `name` died; answers every name said so far, in order.
    std::vector<SysPortName> waitForDiedPort(SysPortName name, std::chrono::milliseconds timeout);

private:
    void acceptLoop();
    void serve(SysPortServerLink& link);

    std::unique_ptr<SysPortListener> _listener;
    std::thread _acceptor;
    std::mutex _lock;
    std::list<std::thread> _sessions;
    std::vector<SysPortServerLink*> _links;
    std::size_t _hellos = 0;
    SysPortClientIdentity _identity;
    std::condition_variable _changed;
    std::vector<SysPortName> _diedPorts;
};

/// A header-only message of `size` bytes (at least 24).
std::vector<std::uint8_t> headerMessage(std::uint32_t bits, SysPortName remote, SysPortName local, std::int32_t id,
                                        std::size_t size = sizeof(SysMessageHeader));

} // namespace ludora::test
