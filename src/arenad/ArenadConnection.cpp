#include "ArenadConnection.h"

#include "ArenadLink.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdio>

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

} // namespace

ArenadConnection::ArenadConnection()
    : _tls(asio::ssl::context::tls_client) {}

std::unique_ptr<ArenadConnection> ArenadConnection::open(const ArenadServiceAddress& address, std::string* failure,
                                                         bool* unreachable) {
    *unreachable = true;
    if (address.malformed) {
        *failure = "LUDORA_SERVICE is not of the form https://host:port";
        return nullptr;
    }
    std::unique_ptr<ArenadConnection> connection(new ArenadConnection);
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
    Stream& stream = *connection->_stream;
    if (!SSL_set_tlsext_host_name(stream.native_handle(), address.host.c_str())) {
        *failure = "cannot name the service's host";
        return nullptr;
    }
    beast::error_code error;
    asio::ip::tcp::resolver resolver(connection->_context);
    auto endpoints = resolver.resolve(address.host, address.port, error);
    if (error) {
        *failure = "cannot resolve " + address.host + ": " + error.message();
        return nullptr;
    }
    auto& tcp = beast::get_lowest_layer(stream);
    tcp.expires_after(ArenadConnectTimeout());
    tcp.connect(endpoints, error);
    if (error) {
        *failure = "cannot connect to " + address.base() + ": " + error.message();
        return nullptr;
    }
    asio::ip::tcp::no_delay noDelay(true);
    tcp.socket().set_option(noDelay, error);
    tcp.expires_after(ArenadConnectTimeout());
    stream.handshake(asio::ssl::stream_base::client, error);
    if (error) {
        *unreachable = false;
        *failure = "the service at " + address.base() + " is not trusted or broke the handshake: " + error.message();
        return nullptr;
    }
    return connection;
}

void ArenadConnection::interrupt() {
    beast::error_code ignored;
    auto& socket = beast::get_lowest_layer(*_stream).socket();
    // shutdown, not close: another thread may be inside a read on this socket.
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
}

} // namespace ludora::arenad
