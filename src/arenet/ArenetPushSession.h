#pragma once

// One push connection: a WebSocket on which the service sends notices for one
// account. What the device sends is read and dropped; it only shows that the
// connection is alive.

#include "ArenetPushHub.h"
#include "ArenetServer.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <memory>

namespace ludora::arenet {

class ArenetPushSession : public ArenetPushTarget, public std::enable_shared_from_this<ArenetPushSession> {
public:
    using Request = boost::beast::http::request<boost::beast::http::vector_body<std::uint8_t>>;

    ArenetPushSession(ArenetServer& server, boost::beast::ssl_stream<boost::beast::tcp_stream> stream,
                      std::int64_t account, std::string device);
    ~ArenetPushSession() override;
    void run(Request request);
    void sendMessage(std::shared_ptr<const SysData> message) override;

private:
    void read();
    void writeNext();

    /// Tells the device again of the invitations that still wait for its answer.
    void announceWaiting();

    ArenetServer& _server;
    ArenetPushHub& _hub;
    ArenetServer::Presence _presence;
    boost::beast::websocket::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>> _socket;
    std::int64_t _account;
    std::string _device;
    boost::beast::flat_buffer _buffer;
    std::deque<std::shared_ptr<const SysData>> _queue;
    bool _writing = false;
    bool _open = false;
};

} // namespace ludora::arenet
