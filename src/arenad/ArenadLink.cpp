/*
 * Carries HTTP requests to the service over connections that are kept and reused. A request takes
 * an idle connection or has one made, writes and reads on it, and hands it back when the answer
 * allows keep-alive. One lock guards the idle list, the list of busy connections and the
 * interrupted flag, and it is released during network work so that interruptAll can reach a
 * connection from another thread. Two findings travel beside the replies: whether the service was
 * unreachable, which permits starting a loopback one, and whether a request may be repeated.
 */
#include "ArenadLink.h"

#include "ArenadConnection.h"
#include "ArenadServiceStarter.h"

#include "ludora/host/base/SysEnvironment.h"

#include <boost/beast/http.hpp>

namespace ludora::arenad {

namespace beast = boost::beast;
namespace http = boost::beast::http;

namespace {

// Kept connections beyond these few are closed when they come back.
constexpr std::size_t LargestIdle = 4;

} // namespace

std::chrono::milliseconds ArenadConnectTimeout() {
    return std::chrono::seconds(5);
}

// Without a usable LUDORA_SERVICE_TIMEOUT the limit is 60 seconds. It is looked up for each
// exchange.
std::chrono::milliseconds ArenadExchangeTimeout() {
    return SysEnvironmentSeconds("LUDORA_SERVICE_TIMEOUT", 3600).value_or(std::chrono::seconds(60));
}

ArenadLink::ArenadLink(ArenadServiceAddress address)
    : _address(std::move(address)) {}

ArenadLink::~ArenadLink() = default;

// Ownership passes to the caller, so a connection serves one exchange at a time. The one returned
// last goes out first; null tells exchangeOnce to connect.
std::unique_ptr<ArenadConnection> ArenadLink::takeIdle() {
    std::lock_guard guard(_lock);
    if (_idle.empty())
        return nullptr;
    auto connection = std::move(_idle.back());
    _idle.pop_back();
    return connection;
}

// With four connections already kept, a fifth is not moved into the list and is destroyed with the
// parameter.
void ArenadLink::giveBack(std::unique_ptr<ArenadConnection> connection) {
    std::lock_guard guard(_lock);
    if (_idle.size() < LargestIdle)
        _idle.push_back(std::move(connection));
}

void ArenadLink::closeIdle() {
    std::lock_guard guard(_lock);
    _idle.clear();
}

// The flag is not reset in this class, so open and exchangeOnce refuse from then on. Idle
// connections are destroyed here, but busy ones belong to other threads and are only interrupted.
void ArenadLink::interruptAll() {
    std::lock_guard guard(_lock);
    _interrupted = true;
    _idle.clear();
    for (ArenadConnection* connection : _busy)
        connection->interrupt();
}

std::unique_ptr<ArenadConnection> ArenadLink::open(std::string* failure, bool* unreachable) {
    *unreachable = true;
    // A failure here leaves *unreachable true, which lets connect try to start a loopback service.
    auto connection = ArenadConnection::prepare(_address, failure);
    if (!connection)
        return nullptr;
    // Being made, the connection is busy too: the daemon leaving ends the making.
    {
        std::lock_guard guard(_lock);
        if (_interrupted) {
            *unreachable = false;
            *failure = "arenad is leaving";
            return nullptr;
        }
        _busy.push_back(connection.get());
    }
    // The lock is free during this call; holding it would keep interruptAll waiting until the
    // connection was made.
    bool made = connection->establish(failure, unreachable);
    std::lock_guard guard(_lock);
    std::erase(_busy, connection.get());
    // An interruption may have come during establish, so even a connection that was made is
    // dropped. Clearing *unreachable keeps connect from starting a service while the daemon
    // leaves.
    if (_interrupted) {
        *unreachable = false;
        *failure = "arenad is leaving";
        return nullptr;
    }
    if (!made)
        return nullptr;
    return connection;
}

// Opens a second time only if the first try found the service unreachable, the address is arenad's
// own loopback and the start succeeded. There is no third try.
std::unique_ptr<ArenadConnection> ArenadLink::connect(std::string* failure, bool* unreachable) {
    auto connection = open(failure, unreachable);
    if (!connection && *unreachable && _address.ownLoopback && ArenadStartLoopbackService(_address, failure))
        connection = open(failure, unreachable);
    return connection;
}

ArenadLink::Reply ArenadLink::exchange(const Request& request, const Sent& sent) {
    bool retry = false;
    Reply reply = exchangeOnce(request, sent, &retry);
    // A kept connection that the service closed meanwhile fails before any answer; the request never arrived.
    // The other kept connections went to the same service and are as dead, so the retry opens a new one.
    if (retry) {
        closeIdle();
        reply = exchangeOnce(request, sent, &retry);
    }
    return reply;
}

ArenadLink::Reply ArenadLink::exchangeOnce(const Request& request, const Sent& sent, bool* retry) {
    Reply reply;
    *retry = false;
    bool wasSent = false;
    // Early failures call this too, so that a caller holding back its next request is not left
    // waiting. A failed write that will be repeated skips it, because the second attempt reports
    // instead.
    auto markSent = [&] {
        if (!wasSent && sent)
            sent();
        wasSent = true;
    };
    auto connection = takeIdle();
    if (!connection) {
        bool unreachable = true;
        connection = connect(&reply.failure, &unreachable);
        if (!connection) {
            reply.outcome = unreachable ? Reply::Outcome::Unreachable : Reply::Outcome::Failed;
            markSent();
            return reply;
        }
    }
    // Only the exact text "GET" gives a GET; any other method is sent as a POST. 11 is Beast's
    // notation for HTTP/1.1.
    http::request<http::string_body> message{request.method == "GET" ? http::verb::get : http::verb::post,
                                             request.target, 11};
    message.set(http::field::host, _address.host + ":" + _address.port);
    message.set(http::field::user_agent, "arenad");
    message.keep_alive(true);
    for (const auto& [name, value] : request.headers)
        message.set(name, value);
    if (message.method() == http::verb::post) {
        message.set(http::field::content_type, request.contentType);
        message.body() = request.body;
    }
    // Must follow the body's assignment, since it derives the length headers from the body.
    message.prepare_payload();

    // While it is in use the connection can be ended from another thread (the daemon leaving).
    {
        // The connection was in neither list since it was taken or made, so an interruption in
        // between could not reach it. Checking the flag and joining _busy under one lock closes
        // that gap.
        std::lock_guard guard(_lock);
        if (_interrupted) {
            reply.outcome = Reply::Outcome::Failed;
            reply.failure = "arenad is leaving";
            markSent();
            return reply;
        }
        _busy.push_back(connection.get());
    }
    struct Release {
        ArenadLink& link;
        ArenadConnection* connection;
        ~Release() {
            std::lock_guard guard(link._lock);
            std::erase(link._busy, connection);
        }
    } release{*this, connection.get()};

    beast::error_code error;
    // Set once for the write and the read together; a slow write leaves less time for the answer.
    connection->expiresAfter(ArenadExchangeTimeout());
    error =
        connection->await([&](auto handler) { http::async_write(connection->stream(), message, std::move(handler)); });
    if (error) {
        *retry = connection->reused && !wasSent;
        reply.outcome = Reply::Outcome::Failed;
        reply.failure = "cannot send to the service: " + error.message();
        if (!*retry)
            markSent();
        return reply;
    }
    markSent();
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // A body over this limit ends the read with an error, so the reply is Failed. The default 16u
    // << 20 is 16,777,216 bytes.
    parser.body_limit(request.largestAnswer);
    parser.header_limit(64 * 1024);
    error = connection->await(
        [&](auto handler) { http::async_read(connection->stream(), buffer, parser, std::move(handler)); });
    if (error) {
        // Nothing came back on a kept connection: the service closed it before reading the request.
        *retry = connection->reused && buffer.size() == 0 && !parser.got_some() &&
                 (error == http::error::end_of_stream || error == boost::asio::error::connection_reset ||
                  error == boost::asio::ssl::error::stream_truncated);
        // Other read errors, such as a timeout or a partial answer, leave *retry false: the
        // service may have acted on the request, and sending it again could repeat the effect.
        reply.outcome = Reply::Outcome::Failed;
        reply.failure = "no whole answer from the service: " + error.message();
        return reply;
    }
    auto& answer = parser.get();
    // Any whole answer counts, whatever its status: a 500 is Answered too, and judging it is left
    // to the caller.
    reply.outcome = Reply::Outcome::Answered;
    reply.status = answer.result_int();
    reply.contentType = std::string(answer[http::field::content_type]);
    bool keep = answer.keep_alive();
    reply.body = std::move(answer.body());
    if (keep) {
        // Makes a later early close on this connection eligible for a retry; failures on a fresh
        // connection are not repeated.
        connection->reused = true;
        giveBack(std::move(connection));
    }
    return reply;
}

} // namespace ludora::arenad
