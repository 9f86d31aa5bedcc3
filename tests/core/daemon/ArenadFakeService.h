#pragma once

// A small stand-in for the service in the test process: HTTPS on loopback with
// a certificate made for the run, operations answered by the test, and push
// connections that the test can send notices on.

#include "ludora/host/base/SysValue.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ludora::test {

class ArenadFakeService {
public:
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;
        /// The operation's map, decoded; empty for other bodies.
        SysDictionary operation;
    };
    struct Answer {
        unsigned http = 200;
        SysDictionary body;
        /// When set, sent instead of `body`.
        std::optional<std::string> raw;
        std::string contentType = "application/cbor";
    };
    using Handler = std::function<Answer(const Request&)>;

    ArenadFakeService();
    ~ArenadFakeService();

    std::string base() const;
    const std::string& fingerprint() const { return _fingerprint; }
    /// Replaces the handler, and returns once no call of the one before is under way.
    void setHandler(Handler handler);
    /// Answers with `handler` until the scope goes; then, once no call of it is under way, with 404.
    /// A handler that takes a test's locals by reference is given this way, declared after them.
    class HandlerScope {
    public:
        explicit HandlerScope(ArenadFakeService& service)
            : _service(&service) {}
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;
        ~HandlerScope() { _service->setHandler({}); }

    private:
        ArenadFakeService* _service;
    };
    [[nodiscard]] HandlerScope useHandler(Handler handler) {
        setHandler(std::move(handler));
        return HandlerScope(*this);
    }
    std::vector<Request> requests();
    /// Sends a notice on every push connection; answers how many there were.
    std::size_t push(const SysDictionary& notice);
    /// Waits until `count` push connections have been opened since the start.
    bool waitForPushConnections(std::size_t count, std::chrono::milliseconds timeout);
    /// Ends every push connection, as a service that restarts does.
    void dropPushes();
    /// Stops listening and ends every connection: the service is gone.
    void stop();

private:
    struct State;
    std::shared_ptr<State> _state;
    std::string _fingerprint;
    std::thread _acceptor;
};

} // namespace ludora::test
