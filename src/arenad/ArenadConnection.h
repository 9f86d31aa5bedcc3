#pragma once

// One TLS connection to the service, checked as ArenadLink says.

#include "ArenadServiceAddress.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace ludora::arenad {

/// A connection quiet this long is probed, this often, and given up after this many probes go unanswered.
inline constexpr int ArenadProbeIdleSeconds = 5;
inline constexpr int ArenadProbeIntervalSeconds = 2;
inline constexpr int ArenadProbeCount = 3;

class ArenadConnection {
public:
    using Stream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

    /// Connects and completes the TLS handshake. `unreachable` tells a connection that could not be made from a
    /// service that could not be trusted.
    static std::unique_ptr<ArenadConnection> open(const ArenadServiceAddress& address, std::string* failure,
                                                  bool* unreachable);
    /// A connection set up to speak to `address` but not made yet, so that another thread can interrupt the
    /// making; none when the address is unusable.
    static std::unique_ptr<ArenadConnection> prepare(const ArenadServiceAddress& address, std::string* failure);
    /// Connects and completes the handshake of a prepared connection; as `open`.
    bool establish(std::string* failure, bool* unreachable);

    Stream& stream() { return *_stream; }
    boost::asio::io_context& context() { return _context; }
    /// Ends the connection from any thread: an operation under way, or the next one, fails.
    void interrupt();
    /// Sets the time that the next operations may take together.
    void expiresAfter(std::chrono::milliseconds duration) {
        boost::beast::get_lowest_layer(*_stream).expires_after(duration);
    }
    /// Runs one asynchronous operation on the connection to its end and answers its error; an interrupted one
    /// is left. `start` is given a completion handler. The connection's time limit holds only for operations run
    /// so: a blocking read on a peer that went without a word would wait for ever.
    template <class Start> boost::beast::error_code await(Start&& start) {
        boost::beast::error_code result = boost::asio::error::would_block;
        _context.restart();
        // Looked at after the restart: an interrupt from now on stops the run below, one before is seen here.
        if (_interrupted)
            return boost::asio::error::operation_aborted;
        bool done = false;
        start([&result, &done](boost::beast::error_code error, auto&&...) {
            result = error;
            done = true;
        });
        // Until this operation ends, not until all work does: a WebSocket's pings keep a timer for its life.
        while (!done)
            if (_context.run_one() == 0)
                break;
        if (!done)
            result = boost::asio::error::operation_aborted;
        return result;
    }
    /// Whether the connection has carried an exchange already (a kept one, which the service may have closed).
    bool reused = false;

private:
    ArenadConnection();

    ArenadServiceAddress _address;
    std::atomic<bool> _interrupted = false;
    boost::asio::io_context _context;
    boost::asio::ssl::context _tls;
    std::unique_ptr<Stream> _stream;
};

} // namespace ludora::arenad
