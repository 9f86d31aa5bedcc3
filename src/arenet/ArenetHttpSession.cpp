#include "ArenetHttpSession.h"

#include "ArenetDispatcher.h"
#include "ArenetOperations.h"
#include "ArenetPages.h"
#include "ArenetPictures.h"
#include "ArenetPushSession.h"
#include "ArenetService.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/websocket.hpp>

#include <cctype>
#include <cstring>

namespace ludora::arenet {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

constexpr auto handshakeTime = std::chrono::seconds(30);
constexpr auto keptAliveTime = std::chrono::seconds(120);
constexpr auto transferTime = std::chrono::seconds(60);
constexpr std::uint64_t largestDiscarded = 64u << 20;
constexpr const char* operationPath = "/v1/op/";
constexpr const char* picturePath = "/v1/pictures/";

std::shared_ptr<ArenetHttpSession::Response> responseTo(const ArenetHttpSession::Request& request, http::status status,
                                                        const char* contentType, std::vector<std::uint8_t> body) {
    auto response = std::make_shared<ArenetHttpSession::Response>(status, request.version());
    response->set(http::field::server, "arenet");
    response->set(http::field::content_type, contentType);
    response->keep_alive(request.keep_alive());
    response->body() = std::move(body);
    response->prepare_payload();
    return response;
}

std::string headerOf(const ArenetHttpSession::Request& request, std::string_view name) {
    auto found = request.find(beast::string_view(name.data(), name.size()));
    return found == request.end() ? std::string() : std::string(found->value());
}

std::string pathOf(const ArenetHttpSession::Request& request) {
    std::string target(request.target());
    return target.substr(0, target.find('?'));
}

} // namespace

ArenetHttpSession::ArenetHttpSession(ArenetServer& server, net::ip::tcp::socket socket)
    : _server(server)
    , _presence(server)
    , _stream(std::move(socket), server.tls()) {}

void ArenetHttpSession::run() {
    net::dispatch(_stream.get_executor(), [self = shared_from_this()] {
        beast::get_lowest_layer(self->_stream).expires_after(handshakeTime);
        self->_stream.async_handshake(net::ssl::stream_base::server, [self](beast::error_code error) {
            if (!error)
                self->readRequest();
        });
    });
}

void ArenetHttpSession::readRequest() {
    _parser.emplace();
    _parser->header_limit(16 * 1024);
    // The parser checks a declared length against this bound as soon as the header is in; the bound of
    // the operation itself is checked then, so that a refused body can still be read off the connection.
    _parser->body_limit(ArenetPhotoBodyLimit);
    beast::get_lowest_layer(_stream).expires_after(keptAliveTime);
    http::async_read_header(
        _stream, _buffer, *_parser,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHeader(error); });
}

void ArenetHttpSession::onHeader(beast::error_code error) {
    if (error)
        return close();
    // The body's bound depends on the operation: photos may be larger than the rest.
    std::string path = pathOf(_parser->get());
    std::size_t limit = ArenetBodyLimit;
    if (path.rfind(operationPath, 0) == 0)
        if (const ArenetOperation* operation = ArenetOperations::find(path.substr(std::strlen(operationPath))))
            limit = operation->bodyLimit;
    // A client that asks before it sends the body (as libcurl does for larger ones) gets its go-ahead, or the
    // refusal straight away.
    bool asks = beast::iequals(_parser->get()[http::field::expect], "100-continue");
    if (auto length = _parser->content_length(); length && *length > limit)
        return asks ? refuseTooLarge() : refuseBody(*length);
    _parser->body_limit(limit);
    if (!asks)
        return readBody();
    auto goAhead =
        std::make_shared<http::response<http::empty_body>>(http::status::continue_, _parser->get().version());
    beast::get_lowest_layer(_stream).expires_after(transferTime);
    http::async_write(_stream, *goAhead, [self = shared_from_this(), goAhead](beast::error_code error, std::size_t) {
        if (error)
            return self->close();
        self->readBody();
    });
}

void ArenetHttpSession::readBody() {
    beast::get_lowest_layer(_stream).expires_after(transferTime);
    http::async_read(_stream, _buffer, *_parser,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRequest(error); });
}

void ArenetHttpSession::refuseBody(std::uint64_t length) {
    // The body is read and dropped before the answer goes out, so the client reads the refusal rather than
    // a reset connection. One that is larger still is not worth reading.
    std::uint64_t buffered = _buffer.size();
    _buffer.consume(_buffer.size());
    if (length > largestDiscarded)
        return refuseTooLarge();
    discard(length > buffered ? length - buffered : 0);
}

void ArenetHttpSession::discard(std::uint64_t remaining) {
    if (remaining == 0)
        return refuseTooLarge();
    auto scratch = std::make_shared<std::vector<std::uint8_t>>(std::min<std::uint64_t>(remaining, 64 * 1024));
    beast::get_lowest_layer(_stream).expires_after(transferTime);
    _stream.async_read_some(net::buffer(*scratch),
                            [self = shared_from_this(), scratch, remaining](beast::error_code error, std::size_t read) {
                                if (error)
                                    return self->close();
                                self->discard(remaining - std::min<std::uint64_t>(read, remaining));
                            });
}

void ArenetHttpSession::refuseTooLarge() {
    Request request;
    request.version(_parser->get().version());
    request.keep_alive(false);
    auto body = ArenetDispatcher::statusOnly(ArenetStatus::InvalidParameter, "the body is too large");
    send(responseTo(request, http::status::payload_too_large, "application/cbor", body.bytes));
}

void ArenetHttpSession::onRequest(beast::error_code error) {
    if (error == http::error::body_limit)
        return refuseTooLarge();
    if (error)
        return close();
    Request request = _parser->release();
    std::string path = pathOf(request);
    if (path == "/v1/push" && beast::websocket::is_upgrade(request))
        return openPush(std::move(request));
    if (path.rfind(operationPath, 0) == 0 && request.method() == http::verb::post)
        return answerOperation(request, path.substr(std::strlen(operationPath)));
    if (path.rfind(picturePath, 0) == 0 && request.method() == http::verb::get)
        return answerPicture(request, path.substr(std::strlen(picturePath)));
    if (ArenetPages::serves(path))
        return answerPage(request);
    send(responseTo(request, http::status::not_found, "text/plain", {}));
}

std::uint32_t ArenetHttpSession::reachedHost() {
    beast::error_code error;
    auto local = beast::get_lowest_layer(_stream).socket().local_endpoint(error);
    if (error)
        return 0;
    net::ip::address address = local.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    if (!address.is_v4())
        return 0;
    auto bytes = address.to_v4().to_bytes();
    std::uint32_t host;
    std::memcpy(&host, bytes.data(), 4);
    return host;
}

void ArenetHttpSession::answerOperation(const Request& request, const std::string& key) {
    ArenetOperationRequest operation;
    operation.key = key;
    operation.authorization = headerOf(request, "Authorization");
    operation.bundleID = headerOf(request, "X-Ludora-Bundle");
    operation.bundleVersion = headerOf(request, "X-Ludora-Bundle-Version");
    operation.deviceID = headerOf(request, "X-Ludora-Device");
    operation.reachedHost = reachedHost();
    operation.body = SysData(request.body());
    net::post(_server.work(), [self = shared_from_this(), operation = std::move(operation), request]() {
        ArenetOperationReply reply = ArenetDispatcher::answer(self->_server.service(), operation);
        auto response = responseTo(request, static_cast<http::status>(reply.httpStatus), "application/cbor",
                                   std::move(reply.body.bytes));
        net::post(self->_stream.get_executor(), [self, response] { self->send(response); });
    });
}

void ArenetHttpSession::answerPicture(const Request& request, const std::string& name) {
    net::post(_server.work(), [self = shared_from_this(), request, name]() {
        std::optional<ArenetPicture> picture;
        if (ArenetPictures::isPictureName(name)) {
            ArenetDatabase& database = self->_server.service().database();
            std::lock_guard guard(database.lock());
            picture = ArenetPictures::fetch(database, name);
        }
        auto response =
            picture ? responseTo(request, http::status::ok, picture->contentType.c_str(), std::move(picture->bytes))
                    : responseTo(request, http::status::not_found, "text/plain", {});
        if (picture) // a picture never changes under its name
            response->set(http::field::cache_control, "public, max-age=31536000, immutable");
        net::post(self->_stream.get_executor(), [self, response] { self->send(response); });
    });
}

void ArenetHttpSession::answerPage(const Request& request) {
    ArenetPageRequest page;
    page.method = std::string(request.method_string());
    std::string target(request.target());
    auto query = target.find('?');
    page.path = target.substr(0, query);
    if (query != std::string::npos)
        page.query = ArenetPages::decodeForm(std::string_view(target).substr(query + 1));
    for (const auto& field : request) {
        std::string name(field.name_string());
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        page.fields[name] = std::string(field.value());
    }
    if (page.method == "POST" &&
        beast::iequals(headerOf(request, "Content-Type").substr(0, 33), "application/x-www-form-urlencoded"))
        page.form = ArenetPages::decodeForm(
            std::string_view(reinterpret_cast<const char*>(request.body().data()), request.body().size()));
    net::post(_server.work(), [self = shared_from_this(), page = std::move(page), request]() {
        ArenetPageReply reply = ArenetPages::answer(self->_server.service(), page);
        std::vector<std::uint8_t> body(reply.html.begin(), reply.html.end());
        auto response = responseTo(request, static_cast<http::status>(reply.httpStatus), "text/html; charset=utf-8",
                                   std::move(body));
        // Pages hold identities and tokens: never kept, never framed by another site, and their scripts and
        // forms stay with the service.
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Referrer-Policy", "same-origin");
        response->set("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; script-src "
                                                 "'unsafe-inline'; form-action 'self'; frame-ancestors 'none'; "
                                                 "base-uri 'none'");
        net::post(self->_stream.get_executor(), [self, response] { self->send(response); });
    });
}

void ArenetHttpSession::openPush(Request request) {
    std::string token = ArenetDispatcher::bearerToken(headerOf(request, "Authorization"));
    net::post(_server.work(), [self = shared_from_this(), request = std::move(request), token]() mutable {
        std::optional<ArenetAccount> account;
        {
            ArenetDatabase& database = self->_server.service().database();
            std::lock_guard guard(database.lock());
            if (auto grant = ArenetAccounts::redeem(database, token, SysDate::now().secondsSince1970))
                if (!grant->account.refusal())
                    account = grant->account;
        }
        net::post(self->_stream.get_executor(), [self, request = std::move(request), account]() mutable {
            if (!account) {
                request.keep_alive(false);
                auto body = ArenetDispatcher::statusOnly(ArenetStatus::NotAuthenticated, "no valid token");
                return self->send(responseTo(request, http::status::unauthorized, "application/cbor", body.bytes));
            }
            std::string device = headerOf(request, "X-Ludora-Device");
            std::make_shared<ArenetPushSession>(self->_server, std::move(self->_stream), account->id, std::move(device))
                ->run(std::move(request));
        });
    });
}

void ArenetHttpSession::send(std::shared_ptr<Response> response) {
    beast::get_lowest_layer(_stream).expires_after(transferTime);
    http::async_write(_stream, *response, [self = shared_from_this(), response](beast::error_code error, std::size_t) {
        if (error)
            return;
        if (response->need_eof())
            return self->close();
        self->readRequest();
    });
}

void ArenetHttpSession::close() {
    beast::get_lowest_layer(_stream).expires_after(std::chrono::seconds(5));
    _stream.async_shutdown([self = shared_from_this()](beast::error_code) {
        beast::error_code ignored;
        beast::get_lowest_layer(self->_stream).socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
    });
}

} // namespace ludora::arenet
