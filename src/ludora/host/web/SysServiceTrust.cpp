/*
 * Works out the one public key that the browser may accept for the service without an authority's
 * word. The pin and the address are read first, and a connection is made only when both are there;
 * the server's certificate is then taken from a TLS handshake, hashed and compared with the pin.
 * Failures along the way come out as empty values, so a caller cannot tell a wrong certificate
 * from a silent server. Nothing is kept between calls.
 */
#include "ludora/host/web/SysServiceTrust.h"

#include "ludora/host/web/SysWebBrowser.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netdb.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ludora {

namespace {

namespace fs = std::filesystem;

/// The loopback service's port when LUDORA_SERVICE names none; the daemon uses the same.
constexpr const char* loopbackPort = "47800";

// Reads a fingerprint in either case, with or without colons and with a line end after it. SHA-256
// has 32 bytes, so anything but 64 digits gives an empty string: "AB:0f" becomes "ab0f", four
// digits, and is refused.
std::string lowerHex(std::string_view text) {
    std::string hex;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isxdigit(byte))
            hex += static_cast<char>(std::tolower(byte));
        else if (c != ':' && !std::isspace(byte))
            return {};
    }
    return hex.size() == 64 ? hex : std::string();
}

// XDG_DATA_HOME counts only as an absolute path; a relative one is passed over in favour of HOME.
fs::path loopbackDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return fs::path(data) / "ludora" / "arenet";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "ludora" / "arenet";
}

/// The host and port of LUDORA_SERVICE ("https://host:port"), else the loopback service's; none for
/// an address of another form.
std::optional<std::pair<std::string, std::string>> serviceAddress() {
    const char* named = std::getenv("LUDORA_SERVICE");
    if (!named || !*named)
        return std::pair<std::string, std::string>("127.0.0.1", loopbackPort);
    std::string text = named;
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    constexpr std::string_view scheme = "https://";
    if (text.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    std::string rest = text.substr(scheme.size()), host, port = "443";
    // An IPv6 address has colons of its own and so needs brackets: "[::1]:8443" closes at index 4,
    // giving host "::1" and port "8443", while "[::1]" alone keeps 443.
    if (!rest.empty() && rest.front() == '[') {
        std::size_t close = rest.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        host = rest.substr(1, close - 1);
        if (close + 1 < rest.size()) {
            if (rest[close + 1] != ':')
                return std::nullopt;
            port = rest.substr(close + 2);
        }
    } else {
        std::size_t colon = rest.rfind(':');
        host = rest.substr(0, colon);
        if (colon != std::string::npos)
            port = rest.substr(colon + 1);
    }
    // Turns down a path after the host, a port left empty as in "host:" and one with anything but
    // digits.
    if (host.empty() || port.empty() || host.find('/') != std::string::npos ||
        port.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::pair(host, port);
}

/// A TCP connection to `host`:`port` made within `timeout`, with that time limit on its reads and
/// writes too; -1 when none.
int connectWithin(const std::string& host, const std::string& port, std::chrono::milliseconds timeout) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return -1;
    int connection = -1;
    for (addrinfo* at = found; at && connection < 0; at = at->ai_next) {
        // Non-blocking for now, so that `connect` returns at once and `poll` can bound the wait.
        int candidate = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (candidate < 0)
            continue;
        bool connected = ::connect(candidate, at->ai_addr, at->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd wait{candidate, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            // A socket turns writable when the attempt has failed as well as when it has
            // succeeded; SO_ERROR tells which. On a timeout `poll` returns 0.
            connected = ::poll(&wait, 1, int(timeout.count())) == 1 &&
                        ::getsockopt(candidate, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        if (connected)
            connection = candidate;
        else
            ::close(candidate);
    }
    ::freeaddrinfo(found);
    if (connection < 0)
        return -1;
    ::fcntl(connection, F_SETFL, ::fcntl(connection, F_GETFL) & ~O_NONBLOCK);
    // The socket blocks again by now, so these limits are what ends a read that the server leaves
    // unanswered. 1500 ms splits into 1 s and 500000 microseconds.
    timeval limit{static_cast<time_t>(timeout.count() / 1000), static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    return connection;
}

/// Keeps a write to a connection that the server has closed from ending the game: SIGPIPE is held
/// back on this thread while it lives, and one raised meanwhile is dropped.
class HeldBrokenPipe {
public:
    // A SIGPIPE already pending is not this object's to drop, so it is noted before the signal is
    // blocked.
    HeldBrokenPipe() {
        sigemptyset(&_pipe);
        sigaddset(&_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        _wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &_pipe, &_old);
    }
    ~HeldBrokenPipe() {
        sigset_t pending;
        sigpending(&pending);
        // The signal has to be taken out while it is still blocked; once the old mask is back it
        // could be delivered. The zero time keeps `sigtimedwait` from waiting.
        if (!_wasPending && sigismember(&pending, SIGPIPE) == 1) {
            timespec now{0, 0};
            sigtimedwait(&_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &_old, nullptr);
    }
    HeldBrokenPipe(const HeldBrokenPipe&) = delete;
    HeldBrokenPipe& operator=(const HeldBrokenPipe&) = delete;

private:
    sigset_t _pipe{}, _old{};
    bool _wasPending = false;
};

/// The certificate the server on `connection` shows in a TLS handshake, as PEM; empty when none.
std::string presentedCertificate(int connection, const std::string& host) {
    // OpenSSL writes to the socket itself, so the guard has to cover the whole handshake.
    HeldBrokenPipe held;
    std::string pem;
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (!context)
        return pem;
    // The certificate is judged by its fingerprint below, not by an authority.
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    SSL* tls = SSL_new(context);
    if (tls && SSL_set_fd(tls, connection) == 1) {
        in6_addr numeric{};
        // The server name extension carries host names, not addresses. `numeric` is only scratch
        // space, large enough for either form.
        bool isAddress =
            ::inet_pton(AF_INET, host.c_str(), &numeric) == 1 || ::inet_pton(AF_INET6, host.c_str(), &numeric) == 1;
        if (!isAddress)
            SSL_set_tlsext_host_name(tls, host.c_str());
        if (SSL_connect(tls) == 1) {
            if (X509* certificate = SSL_get1_peer_certificate(tls)) {
                BIO* memory = BIO_new(BIO_s_mem());
                if (memory && PEM_write_bio_X509(memory, certificate) == 1) {
                    char* bytes = nullptr;
                    // `bytes` points into the BIO's own memory, so it is copied before the BIO is
                    // freed.
                    long length = BIO_get_mem_data(memory, &bytes);
                    pem.assign(bytes, static_cast<std::size_t>(length));
                }
                BIO_free(memory);
                X509_free(certificate);
            }
        }
    }
    // Freeing the session leaves a socket given by `SSL_set_fd` open; closing it stays with the
    // caller.
    SSL_free(tls);
    SSL_CTX_free(context);
    return pem;
}

// Hashes the certificate's DER form, not the PEM text. The result is in the form that `lowerHex`
// gives, so the two compare as plain strings; text that holds no certificate gives an empty
// string.
std::string fingerprintOfCertificate(const std::string& pem) {
    BIO* memory = BIO_new_mem_buf(pem.data(), int(pem.size()));
    X509* certificate = memory ? PEM_read_bio_X509(memory, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(memory);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::string hex;
    if (certificate && X509_digest(certificate, EVP_sha256(), digest, &length) == 1) {
        char pair[3];
        for (unsigned int i = 0; i < length; ++i) {
            std::snprintf(pair, sizeof pair, "%02x", digest[i]);
            hex += pair;
        }
    }
    X509_free(certificate);
    return hex;
}

} // namespace

std::optional<std::string> SysPinnedServiceFingerprint() {
    if (const char* named = std::getenv("LUDORA_SERVICE_FINGERPRINT"); named && *named) {
        // A pin that cannot be read pins nothing that could match.
        std::string hex = lowerHex(named);
        // A word that is not hex cannot equal a computed fingerprint, and a bad setting does not
        // fall back to the file.
        return hex.empty() ? std::string("unreadable") : hex;
    }
    // The file below speaks for the loopback service only, so a service named without a
    // fingerprint has no pin.
    if (const char* service = std::getenv("LUDORA_SERVICE"); service && *service)
        return std::nullopt;
    std::ifstream file(loopbackDataFolder() / "certificate.sha256");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string hex = lowerHex(text);
    if (hex.empty())
        return std::nullopt;
    return hex;
}

std::optional<std::string> SysPinnedServicePublicKey(std::chrono::milliseconds timeout) {
    auto pinned = SysPinnedServiceFingerprint();
    auto address = serviceAddress();
    if (!pinned || !address)
        return std::nullopt;
    int connection = connectWithin(address->first, address->second, timeout);
    if (connection < 0)
        return std::nullopt;
    std::string pem = presentedCertificate(connection, address->first);
    ::close(connection);
    if (pem.empty() || fingerprintOfCertificate(pem) != *pinned)
        return std::nullopt;
    // The key comes from the very text whose fingerprint matched; a second connection could show
    // another certificate.
    return SysWebBrowser::publicKeyDigestOfCertificate(pem);
}

} // namespace ludora
