#pragma once

// One client process of arenad: its connection, its request port, and its
// requests, which it serves one after another in the order they arrived.

#include "ArenadDispatch.h"

#include "ludora/host/ports/SysPortServerLink.h"

#include <functional>
#include <memory>

namespace ludora::arenad {

class ArenadSession {
public:
    /// `onTerminate` runs when the client asks the daemon to shut down.
    ArenadSession(std::unique_ptr<SysPortServerLink> link, std::function<void()> onTerminate);

    /// Serves the client until it leaves or sends what breaks the protocol's framing.
    void run();
    /// Ends the connection from another thread; `run` then returns.
    void stop() {
        _client.stopSignal->stop();
        _link->shutdown();
    }

private:
    void serve();
    void serveServicePort(const SysReceivedMessage& message);
    void serveRequestPort(const SysReceivedMessage& message);
    void serveDataRequest(const SysReceivedMessage& message);
    void reply(const std::vector<std::uint8_t>& bytes, std::span<const SysData> outOfLine = {});

    std::unique_ptr<SysPortServerLink> _link;
    std::function<void()> _onTerminate;
    ArenadClient _client;
    SysPortName _requestPort = SysPortNull;
};

} // namespace ludora::arenad
