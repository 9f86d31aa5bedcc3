#pragma once

// The HTTPS side: one io_context served by a few threads for every connection
// (no thread of its own for any device), and a small pool of work threads on
// which operations run, so that a slow password hash or database write never
// holds up the network.

#include "ArenetCertificate.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ludora::arenet {

class ArenetService;

struct ArenetServerOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 47800; // 0 picks a free one
    /// Leave after this long without a connection; zero stays.
    std::chrono::milliseconds idle{0};
    int networkThreads = 2;
    int workThreads = 3;
    ArenetCertificate certificate;
};

class ArenetServer {
public:
    ArenetServer(ArenetService& service, ArenetServerOptions options);
    ~ArenetServer();
    ArenetServer(const ArenetServer&) = delete;
    ArenetServer& operator=(const ArenetServer&) = delete;

    /// Binds the address; throws std::runtime_error when it cannot (the port is taken).
    void start();
    unsigned short port() const { return _port; }
    /// Serves until `stop` or the idle time runs out.
    void run();
    /// May be called from any thread, and from a signal's handler thread.
    void stop();

    ArenetService& service() { return _service; }
    boost::asio::thread_pool& work() { return _work; }
    boost::asio::ssl::context& tls() { return _tls; }

    /// Kept by each connection for its life, so the idle timer knows when none is open.
    struct Presence {
        explicit Presence(ArenetServer& server);
        ~Presence();
        ArenetServer& server;
    };

private:
    void accept();
    void watchIdle();
    /// Now and then, declines for the devices that left an invitation unanswered.
    void sweepInvitations();

    ArenetService& _service;
    ArenetServerOptions _options;
    // Connections still queued in the io_context when it goes end last of all, and touch these as they go.
    std::atomic<int> _connections{0};
    std::atomic<std::chrono::steady_clock::rep> _lastActivity;
    boost::asio::ssl::context _tls;
    boost::asio::io_context _network;
    boost::asio::ip::tcp::acceptor _acceptor;
    boost::asio::steady_timer _idleTimer;
    boost::asio::steady_timer _sweepTimer;
    boost::asio::thread_pool _work;
    std::vector<std::thread> _threads;
    unsigned short _port = 0;
};

} // namespace ludora::arenet
