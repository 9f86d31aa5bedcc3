/*
 * Accepts TLS connections on one io_context run by several threads, and hands each socket to its
 * own session. `start` binds, then queues the first accept and the timers; nothing is served until
 * `run`, which blocks until `stop`. Accepting and both timers are chains in which each handler
 * queues the next, so a chain ends when its handler returns early. Sweeps go to the work pool, so
 * their locks do not hold up the network threads.
 */
#include "ArenetServer.h"

#include "ArenetHttpSession.h"
#include "ArenetService.h"

#include <boost/asio/strand.hpp>

#include <stdexcept>

namespace ludora::arenet {

namespace net = boost::asio;
using tcp = net::ip::tcp;

ArenetServer::Presence::Presence(ArenetServer& owner)
    : server(owner) {
    server._connections.fetch_add(1);
    server._lastActivity.store(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Stamps the time again, so the idle wait runs from a connection's end: one open for an hour has
// not been idle for an hour.
ArenetServer::Presence::~Presence() {
    server._lastActivity.store(std::chrono::steady_clock::now().time_since_epoch().count());
    server._connections.fetch_sub(1);
}

ArenetServer::ArenetServer(ArenetService& service, ArenetServerOptions options)
    : _service(service)
    , _options(std::move(options))
    , _lastActivity(std::chrono::steady_clock::now().time_since_epoch().count())
    , _tls(net::ssl::context::tls_server)
    , _acceptor(_network)
    , _idleTimer(_network)
    , _sweepTimer(_network)
    , _work(static_cast<std::size_t>(_options.workThreads)) {
    // Leaves TLS 1.2 and newer.
    _tls.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                     net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1 |
                     net::ssl::context::single_dh_use);
    _tls.use_certificate_chain_file(_options.certificate.certificate.string());
    _tls.use_private_key_file(_options.certificate.key.string(), net::ssl::context::pem);
    // A mismatched pair stops the server at construction, not at a device's first handshake.
    if (SSL_CTX_check_private_key(_tls.native_handle()) != 1)
        throw std::runtime_error("the key " + _options.certificate.key.string() + " is not the certificate's");
}

// The pool is joined last, which waits for operations still queued there; they use this object and
// the service.
ArenetServer::~ArenetServer() {
    stop();
    for (auto& thread : _threads)
        if (thread.joinable())
            thread.join();
    _work.join();
}

void ArenetServer::start() {
    boost::system::error_code error;
    auto address = net::ip::make_address(_options.address, error);
    if (error)
        throw std::runtime_error("not an address: " + _options.address);
    tcp::endpoint endpoint(address, _options.port);
    _acceptor.open(endpoint.protocol(), error);
    // Lets a restarted server bind while old connections linger in TIME_WAIT. Each step runs only
    // if the one before succeeded, so `error` keeps the first failure.
    if (!error)
        _acceptor.set_option(net::socket_base::reuse_address(true), error);
    if (!error)
        _acceptor.bind(endpoint, error);
    if (!error)
        _acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error)
        throw std::runtime_error("cannot listen on " + _options.address + ":" + std::to_string(_options.port) + ": " +
                                 error.message());
    // With port 0 the system picks the port, so it is read back from the socket.
    _port = _acceptor.local_endpoint().port();
    // The relay's endpoints are on the address that devices reach the service at.
    _service.relay().setAddress(_options.address);
    accept();
    if (_options.idle.count() > 0)
        watchIdle();
    sweepInvitations();
}

void ArenetServer::run() {
    // Counts from 1 because the calling thread serves too: 2 network threads start one extra.
    for (int i = 1; i < _options.networkThreads; ++i)
        _threads.emplace_back([this] { _network.run(); });
    _network.run();
    for (auto& thread : _threads)
        thread.join();
    _threads.clear();
}

// Only queues the shutdown and returns, so `run` may still be serving for a moment afterwards.
void ArenetServer::stop() {
    net::post(_network, [this] {
        boost::system::error_code ignored;
        _acceptor.close(ignored);
        _idleTimer.cancel();
        _sweepTimer.cancel();
        _network.stop();
    });
}

void ArenetServer::accept() {
    // Each socket gets its own strand, so its handlers do not overlap although several threads
    // serve the io_context.
    _acceptor.async_accept(net::make_strand(_network), [this](boost::system::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted || !_acceptor.is_open())
            return;
        // Any other error loses just this connection; accepting goes on.
        if (!error)
            std::make_shared<ArenetHttpSession>(*this, std::move(socket))->run();
        accept();
    });
}

void ArenetServer::sweepInvitations() {
    _sweepTimer.expires_after(std::chrono::seconds(5));
    _sweepTimer.async_wait([this](boost::system::error_code error) {
        if (error)
            return;
        // Takes the database lock, so it runs on the pool. The relay's expiry is posted apart and
        // does not hold that lock.
        net::post(_work, [this] {
            std::lock_guard guard(_service.database().lock());
            _service.invitations().expireUnanswered(_service, SysDate::now().secondsSince1970);
        });
        net::post(_work, [this] { _service.relay().expire(SysDate::now().secondsSince1970); });
        sweepInvitations();
    });
}

void ArenetServer::watchIdle() {
    _idleTimer.expires_after(std::chrono::seconds(1));
    _idleTimer.async_wait([this](boost::system::error_code error) {
        if (error)
            return;
        // Rebuilds the time point from the bare tick count kept in the atomic.
        auto last = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(_lastActivity.load()));
        // A match that is relayed keeps the service: its allocations end by themselves once idle.
        if (_connections.load() == 0 && _service.relay().allocationCount() == 0 &&
            std::chrono::steady_clock::now() - last >= _options.idle) {
            // Checked once a second, so with an idle time of 30 seconds the stop comes up to about
            // a second late.
            stop();
            return;
        }
        watchIdle();
    });
}

} // namespace ludora::arenet
