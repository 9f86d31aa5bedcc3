#pragma once

// One TLS connection to the service, checked as ArenadLink says.

#include "ArenadServiceAddress.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace ludora::arenad {

class ArenadConnection {
public:
    using Stream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

    /// Connects and completes the TLS handshake. `unreachable` tells a connection that could not be made from a
    /// service that could not be trusted.
    static std::unique_ptr<ArenadConnection> open(const ArenadServiceAddress& address, std::string* failure,
                                                  bool* unreachable);

    Stream& stream() { return *_stream; }
    boost::asio::io_context& context() { return _context; }
    /// Ends the connection from another thread: a blocked read or write returns.
    void interrupt();
    /// Sets the time that the next operations may take together.
    void expiresAfter(std::chrono::milliseconds duration) {
        boost::beast::get_lowest_layer(*_stream).expires_after(duration);
    }
    /// Whether the connection has carried an exchange already (a kept one, which the service may have closed).
    bool reused = false;

private:
    ArenadConnection();

    boost::asio::io_context _context;
    boost::asio::ssl::context _tls;
    std::unique_ptr<Stream> _stream;
};

} // namespace ludora::arenad
