#pragma once

// arenad's HTTPS client of the service: kept-alive TLS connections, reused one
// after another and opened side by side only while requests overlap. The
// service's certificate is checked on every connection, by its fingerprint or
// through the system's roots; checking cannot be switched off.

#include "ArenadServiceAddress.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ludora::arenad {

class ArenadConnection;

class ArenadLink {
public:
    struct Request {
        std::string method = "POST";
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string contentType = "application/cbor";
        /// Answers with a larger body are refused.
        std::size_t largestAnswer = 16u << 20;
    };
    struct Reply {
        enum class Outcome {
            Answered,    // the service answered; `status` and `body` hold its answer
            Unreachable, // no connection could be made
            Failed,      // a connection was made, but no whole answer came (or the service was not trusted)
        };
        Outcome outcome = Outcome::Unreachable;
        unsigned status = 0;
        std::string body;
        std::string contentType;
        std::string failure; // for logs
    };
    /// Called once the whole request has been written (or has failed), so that the next one may start.
    using Sent = std::function<void()>;

    explicit ArenadLink(ArenadServiceAddress address);
    ~ArenadLink();

    const ArenadServiceAddress& address() const { return _address; }

    /// One exchange. The loopback service is started first when it does not answer.
    Reply exchange(const Request& request, const Sent& sent = nullptr);
    /// Closes the kept connections (after the account changed, say).
    void closeIdle();
    /// Ends every exchange under way and refuses new ones: the daemon is leaving. From any thread.
    void interruptAll();

    /// Opens a connection ready for a WebSocket upgrade or another exchange; none when none can be made.
    std::unique_ptr<ArenadConnection> connect(std::string* failure, bool* unreachable);

private:
    std::unique_ptr<ArenadConnection> open(std::string* failure, bool* unreachable);
    Reply exchangeOnce(const Request& request, const Sent& sent, bool* retry);
    std::unique_ptr<ArenadConnection> takeIdle();
    void giveBack(std::unique_ptr<ArenadConnection> connection);

    ArenadServiceAddress _address;
    std::mutex _lock;
    std::vector<std::unique_ptr<ArenadConnection>> _idle;
    std::vector<ArenadConnection*> _busy;
    bool _interrupted = false;
};

/// Time limits of the link; LUDORA_SERVICE_TIMEOUT (seconds) sets the longest exchange.
std::chrono::milliseconds ArenadConnectTimeout();
std::chrono::milliseconds ArenadExchangeTimeout();

} // namespace ludora::arenad
