#pragma once

// One TLS connection: HTTP/1.1 requests one after another on it, until it is
// closed, idles out or turns into a push WebSocket.

#include "ArenetServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <memory>
#include <optional>

namespace ludora::arenet {

class ArenetHttpSession : public std::enable_shared_from_this<ArenetHttpSession> {
public:
    using Request = boost::beast::http::request<boost::beast::http::vector_body<std::uint8_t>>;
    using Response = boost::beast::http::response<boost::beast::http::vector_body<std::uint8_t>>;

    ArenetHttpSession(ArenetServer& server, boost::asio::ip::tcp::socket socket);
    void run();

private:
    void readRequest();
    void onHeader(boost::beast::error_code error);
    void readBody();
    void onRequest(boost::beast::error_code error);
    void refuseBody(std::uint64_t length);
    void discard(std::uint64_t remaining);
    void refuseTooLarge();
    void answerOperation(const Request& request, const std::string& key);
    void answerPicture(const Request& request, const std::string& name);
    void answerPage(const Request& request);
    void openPush(Request request);
    void send(std::shared_ptr<Response> response);
    void close();
    /// The IPv4 address (network byte order) that the client connected to; 0 when it is none.
    std::uint32_t reachedHost();

    ArenetServer& _server;
    ArenetServer::Presence _presence;
    boost::beast::ssl_stream<boost::beast::tcp_stream> _stream;
    boost::beast::flat_buffer _buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::vector_body<std::uint8_t>>> _parser;
};

} // namespace ludora::arenet
