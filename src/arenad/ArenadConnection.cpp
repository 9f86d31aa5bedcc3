#include "ArenadConnection.h"

#include "ArenadLink.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace ludora::arenad {

namespace asio = boost::asio;
namespace beast = boost::beast;

namespace {

std::string certificateFingerprint(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return {};
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// A service that went away without a word (its reset lost on the way) leaves a connection that waits for an
// answer for ever. Probes on a quiet connection find it out within seconds (the peer's system resets them, or
// none comes back); a live service's system answers them however long the service itself takes.
void keepProbing(asio::ip::tcp::socket& socket) {
    int fd = socket.native_handle();
    int on = 1, idle = ArenadProbeIdleSeconds, interval = ArenadProbeIntervalSeconds, count = ArenadProbeCount;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

} // namespace

ArenadConnection::ArenadConnection()
    : _tls(asio::ssl::context::tls_client) {}

std::unique_ptr<ArenadConnection> ArenadConnection::open(const ArenadServiceAddress& address, std::string* failure,
                                                         bool* unreachable) {
    *unreachable = true;
    auto connection = prepare(address, failure);
    if (!connection || !connection->establish(failure, unreachable))
        return nullptr;
    return connection;
}

std::unique_ptr<ArenadConnection> ArenadConnection::prepare(const ArenadServiceAddress& address, std::string* failure) {
    if (address.malformed) {
        *failure = "LUDORA_SERVICE is not of the form https://host:port";
        return nullptr;
    }
    std::unique_ptr<ArenadConnection> connection(new ArenadConnection);
    connection->_address = address;
    auto& tls = connection->_tls;
    tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                    asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    tls.set_verify_mode(asio::ssl::verify_peer);
    if (auto pinned = address.fingerprint()) {
        // The service's own certificate: its fingerprint decides, whoever signed it.
        tls.set_verify_callback([pinned = *pinned](bool, asio::ssl::verify_context& context) {
            X509_STORE_CTX* store = context.native_handle();
            if (X509_STORE_CTX_get_error_depth(store) > 0)
                return true;
            return certificateFingerprint(X509_STORE_CTX_get_current_cert(store)) == pinned;
        });
    } else {
        tls.set_default_verify_paths();
        tls.set_verify_callback(asio::ssl::host_name_verification(address.host));
    }
    connection->_stream = std::make_unique<Stream>(connection->_context, tls);
    if (!SSL_set_tlsext_host_name(connection->_stream->native_handle(), address.host.c_str())) {
        *failure = "cannot name the service's host";
        return nullptr;
    }
    return connection;
}

bool ArenadConnection::establish(std::string* failure, bool* unreachable) {
    *unreachable = true;
    const ArenadServiceAddress& address = _address;
    Stream& stream = *_stream;
    beast::error_code error;
    asio::ip::tcp::resolver resolver(_context);
    auto endpoints = resolver.resolve(address.host, address.port, error);
    if (error) {
        *failure = "cannot resolve " + address.host + ": " + error.message();
        return false;
    }
    auto& tcp = beast::get_lowest_layer(stream);
    tcp.expires_after(ArenadConnectTimeout());
    error = await([&](auto handler) { tcp.async_connect(endpoints, std::move(handler)); });
    if (error) {
        *failure = "cannot connect to " + address.base() + ": " + error.message();
        return false;
    }
    asio::ip::tcp::no_delay noDelay(true);
    tcp.socket().set_option(noDelay, error);
    keepProbing(tcp.socket());
    tcp.expires_after(ArenadConnectTimeout());
    error = await([&](auto handler) { stream.async_handshake(asio::ssl::stream_base::client, std::move(handler)); });
    if (error) {
        *unreachable = false;
        *failure = "the service at " + address.base() + " is not trusted or broke the handshake: " + error.message();
        return false;
    }
    return true;
}

void ArenadConnection::interrupt() {
    // The run under way returns at once, whatever its operation (a secure stream's reads and writes do not all
    // end with their socket), and no operation runs on the connection after it.
    _interrupted = true;
    _context.stop();
}

} // namespace ludora::arenad
