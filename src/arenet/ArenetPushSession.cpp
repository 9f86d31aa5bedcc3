/*
 * Drives one WebSocket from handshake to close. run accepts the connection, lists it with the hub
 * and starts a chain of reads, each of which starts the next; an error ends the chain and takes
 * the session off the hub. Notices may come from other threads, so sendMessage moves to the
 * socket's executor before it touches the queue, and writeNext sends them one by one. Pending
 * handlers hold a shared pointer to the session, so it must be owned by a shared_ptr before run is
 * called.
 */
#include "ArenetPushSession.h"

#include "ArenetService.h"
#include "ArenetTurnEvents.h"

#include <boost/asio/post.hpp>

namespace ludora::arenet {

namespace beast = boost::beast;
namespace net = boost::asio;
namespace websocket = beast::websocket;

namespace {
// A device that does not keep up loses its connection and reconnects, rather than the service holding
// an ever longer queue for it.
constexpr std::size_t longestQueue = 1000;
// A longer message from the device makes the read fail, which ends the session.
constexpr std::size_t largestIncoming = 4096;
} // namespace

ArenetPushSession::ArenetPushSession(ArenetServer& server, beast::ssl_stream<beast::tcp_stream> stream,
                                     std::int64_t account, std::string device)
    : _server(server)
    , _hub(server.service().push())
    , _presence(server)
    , _socket(std::move(stream))
    , _account(account)
    , _device(std::move(device)) {}

ArenetPushSession::~ArenetPushSession() {
    _hub.remove(_account, this);
}

void ArenetPushSession::run(Request request) {
    // The WebSocket layer keeps its own timeouts, set below, and the timer of the TCP stream must
    // not cut in on them.
    beast::get_lowest_layer(_socket).expires_never();
    // The device may never send anything: pings at half the idle time keep a live connection open, and one
    // that stops answering them is closed.
    auto timeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeout.idle_timeout = std::chrono::seconds(60);
    timeout.keep_alive_pings = true;
    _socket.set_option(timeout);
    _socket.read_message_max(largestIncoming);
    _socket.binary(true);
    // Captured by the handler, so that the request lives until the handshake is over.
    auto held = std::make_shared<Request>(std::move(request));
    _socket.async_accept(*held, [self = shared_from_this(), held](beast::error_code error) {
        // The session was not listed yet, so there is nothing to undo; it goes away with its last
        // handler.
        if (error)
            return;
        // sendMessage drops notices while this is false, so it is set before the hub can pass any
        // on.
        self->_open = true;
        self->_hub.add(self->_account, self, self->_device);
        self->announceWaiting();
        self->read();
        // Turn events that waited while the device was away are announced again, away from the network threads.
        net::post(self->_presence.server.work(), [self] {
            ArenetService& service = self->_presence.server.service();
            // A database error gives up only this announcement; the connection stays open.
            try {
                std::lock_guard guard(service.database().lock());
                ArenetTurnEvents::announceAll(service, self->_account);
            } catch (const ArenetDatabaseError&) {
            }
        });
    });
}

void ArenetPushSession::announceWaiting() {
    // Invitations are matched by device identifier, so a device that gave none cannot be told of
    // its own.
    if (_device.empty())
        return;
    // Waiting for the database lock could block, so it is done on the work executor and not in the
    // socket's handler.
    net::post(_server.work(), [self = shared_from_this()] {
        ArenetService& service = self->_server.service();
        std::lock_guard guard(service.database().lock());
        ArenetInvitations& invitations = service.invitations();
        for (const ArenetInvitation* invitation : invitations.awaitingAnswer(self->_account, self->_device))
            for (const ArenetInvitee& invitee : invitation->invitees)
                if (invitee.account == self->_account && invitee.device.identifier == self->_device)
                    ArenetInvitations::announce(service, *invitation, invitee);
    });
}

void ArenetPushSession::read() {
    _socket.async_read(_buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            self->_open = false;
            self->_hub.remove(self->_account, self.get());
            return;
        }
        // Empties the buffer, which would otherwise keep each message and grow with the next.
        self->_buffer.consume(self->_buffer.size());
        self->read();
    });
}

void ArenetPushSession::sendMessage(std::shared_ptr<const SysData> message) {
    net::post(_socket.get_executor(), [self = shared_from_this(), message = std::move(message)] {
        if (!self->_open)
            return;
        // Up to 1000 notices wait beside the one being written; the next one closes the socket
        // instead of being queued. The pending read then fails and takes the session off the hub.
        if (self->_queue.size() >= longestQueue) {
            self->_open = false;
            beast::get_lowest_layer(self->_socket).close();
            return;
        }
        self->_queue.push_back(message);
        // Beast allows one write at a time, so while one is under way the notice only waits in the
        // queue.
        if (!self->_writing)
            self->writeNext();
    });
}

void ArenetPushSession::writeNext() {
    if (_queue.empty() || !_open) {
        _writing = false;
        return;
    }
    _writing = true;
    // The handler keeps this pointer, because the buffer given to async_write does not own the
    // bytes.
    auto message = _queue.front();
    _queue.pop_front();
    _socket.async_write(net::buffer(message->data(), message->size()),
                        [self = shared_from_this(), message](beast::error_code error, std::size_t) {
                            if (error) {
                                self->_writing = false;
                                return;
                            }
                            self->writeNext();
                        });
}

} // namespace ludora::arenet
