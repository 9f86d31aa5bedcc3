#include "ArenetTestService.h"

#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/draw/DwImage.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/x509.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>

namespace ludora::arenet::test {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

// Trusts exactly the certificate whose SHA-256 is `fingerprint`, as arenad does.
void trustFingerprint(net::ssl::context& context, const std::string& fingerprint) {
    context.set_verify_mode(net::ssl::verify_peer);
    context.set_verify_callback([fingerprint](bool, net::ssl::verify_context& verify) {
        X509_STORE_CTX* store = verify.native_handle();
        if (X509_STORE_CTX_get_error_depth(store) != 0)
            return true;
        X509* certificate = X509_STORE_CTX_get_current_cert(store);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        X509_digest(certificate, EVP_sha256(), digest, &length);
        static const char hex[] = "0123456789abcdef";
        std::string text;
        for (unsigned int i = 0; i < length; ++i) {
            text += hex[digest[i] >> 4];
            text += hex[digest[i] & 15];
        }
        return text == fingerprint;
    });
}

SysDictionary decodeAnswer(const std::string& bytes) {
    auto value = SysPropertyList::valueFromData(SysData::fromString(bytes), SysPropertyList::Format::Binary);
    if (!value || !value->dictionary())
        return {};
    return *value->dictionary();
}

} // namespace

int ArenetReply::status() const {
    auto found = answer.find("status");
    return found == answer.end() ? -1 : static_cast<int>(found->second.int64Value());
}

const SysValue& ArenetReply::operator[](const std::string& key) const {
    static const SysValue* none = new SysValue();
    auto found = answer.find(key);
    return found == answer.end() ? *none : found->second;
}

ArenetTestService::ArenetTestService() {
    start();
}

ArenetTestService::~ArenetTestService() {
    stop();
}

void ArenetTestService::start() {
    ArenetServiceOptions options{_folder.path(), "", ArenetPasswordCost::Least};
    _service = std::make_unique<ArenetService>(options);
    ArenetServerOptions serverOptions;
    serverOptions.port = _port; // the same port again after a restart
    serverOptions.certificate = ArenetCertificate::prepare(_folder.path(), {}, {});
    _fingerprint = serverOptions.certificate.fingerprint;
    _certificate = serverOptions.certificate.certificate;
    _server = std::make_unique<ArenetServer>(*_service, serverOptions);
    _server->start();
    _port = _server->port();
    _service->setPublicBase("https://127.0.0.1:" + std::to_string(_port));
    _thread = std::thread([this] { _server->run(); });
}

std::string ArenetTestService::certificatePEM() const {
    std::ifstream in(_certificate, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void ArenetTestService::stop() {
    if (!_server)
        return;
    _server->stop();
    _thread.join();
    _server.reset();
    _service.reset();
}

void ArenetTestService::loadGame(const std::string& json) {
    auto file = _folder.write("games/game.json", json);
    // A second connection, as `arenet games load` has; the service sees the change at its next look-up.
    ArenetDatabase database(ArenetService::databasePath(_folder.path()));
    ArenetGames::loadFile(database, file);
}

std::string ArenetTestService::addAccount(const std::string& name, const std::string& password,
                                          const std::string& alias) {
    ArenetDatabase& database = _service->database();
    std::string hash = ArenetAccounts::hashPassword(password, ArenetPasswordCost::Least);
    std::lock_guard guard(database.lock());
    return ArenetAccounts::create(database, name, hash, alias).playerID;
}

void ArenetTestService::setState(const std::string& name, ArenetAccountState state) {
    ArenetDatabase& database = _service->database();
    std::lock_guard guard(database.lock());
    ArenetAccounts::setState(database, ArenetAccounts::byName(database, name)->id, state);
}

struct ArenetTestDevice::Connection {
    net::io_context io;
    net::ssl::context tls{net::ssl::context::tls_client};
    std::optional<beast::ssl_stream<beast::tcp_stream>> stream;
};

ArenetTestDevice::ArenetTestDevice(unsigned short port, std::string fingerprint, std::string bundleID)
    : bundle(std::move(bundleID))
    , _port(port)
    , _fingerprint(std::move(fingerprint)) {}

ArenetTestDevice::~ArenetTestDevice() = default;

ArenetReply ArenetTestDevice::call(const std::string& key, const SysValue& body, const SysDictionary& header) {
    SysDictionary message{{"header", header}};
    if (!body.isNull())
        message.emplace("body", body);
    auto bytes = SysPropertyList::dataFromValue(message, SysPropertyList::Format::Binary);
    return post("/v1/op/" + key, bytes ? std::string(bytes->view()) : std::string(),
                token.empty() ? std::string() : "Bearer " + token);
}

ArenetReply ArenetTestDevice::post(const std::string& path, const std::string& bytes,
                                   const std::string& authorization) {
    http::request<http::string_body> request(http::verb::post, path, 11);
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::content_type, "application/cbor");
    if (!authorization.empty())
        request.set(http::field::authorization, authorization);
    if (!bundle.empty())
        request.set("X-Ludora-Bundle", bundle);
    request.set("X-Ludora-Bundle-Version", bundleVersion);
    request.set("X-Ludora-Device", device);
    request.body() = bytes;
    request.prepare_payload();
    request.keep_alive(true);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (!_connection) {
                _connection = std::make_unique<Connection>();
                trustFingerprint(_connection->tls, _fingerprint);
                _connection->stream.emplace(_connection->io, _connection->tls);
                beast::get_lowest_layer(*_connection->stream)
                    .connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), _port));
                _connection->stream->handshake(net::ssl::stream_base::client);
            }
            http::write(*_connection->stream, request);
            beast::flat_buffer buffer;
            http::response<http::string_body> response;
            http::read(*_connection->stream, buffer, response);
            ArenetReply reply{static_cast<int>(response.result_int()), decodeAnswer(response.body())};
            if (!response.keep_alive())
                _connection.reset();
            return reply;
        } catch (const std::exception&) {
            // A connection that the service closed is made again once.
            _connection.reset();
        }
    }
    return {};
}

std::pair<int, ArenetReply> ArenetTestDevice::postAskingFirst(const std::string& key, const std::string& bytes) {
    Connection connection;
    trustFingerprint(connection.tls, _fingerprint);
    connection.stream.emplace(connection.io, connection.tls);
    beast::get_lowest_layer(*connection.stream).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), _port));
    connection.stream->handshake(net::ssl::stream_base::client);
    http::request<http::string_body> request(http::verb::post, "/v1/op/" + key, 11);
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::authorization, "Bearer " + token);
    request.set(http::field::expect, "100-continue");
    request.set("X-Ludora-Bundle", bundle);
    request.body() = bytes;
    request.prepare_payload();
    http::request_serializer<http::string_body> serializer(request);
    http::write_header(*connection.stream, serializer);
    beast::flat_buffer buffer;
    http::response<http::string_body> interim;
    http::read(*connection.stream, buffer, interim);
    int first = static_cast<int>(interim.result_int());
    if (first != 100)
        return {first, {first, decodeAnswer(interim.body())}};
    http::write(*connection.stream, serializer);
    http::response<http::string_body> response;
    http::read(*connection.stream, buffer, response);
    return {first, {static_cast<int>(response.result_int()), decodeAnswer(response.body())}};
}

std::pair<int, std::string> ArenetTestDevice::get(const std::string& pathOrURL) {
    std::string path = pathOrURL;
    if (auto scheme = path.find("://"); scheme != std::string::npos)
        path = path.substr(path.find('/', scheme + 3));
    Connection connection;
    trustFingerprint(connection.tls, _fingerprint);
    connection.stream.emplace(connection.io, connection.tls);
    beast::get_lowest_layer(*connection.stream).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), _port));
    connection.stream->handshake(net::ssl::stream_base::client);
    http::request<http::empty_body> request(http::verb::get, path, 11);
    request.set(http::field::host, "127.0.0.1");
    http::write(*connection.stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(*connection.stream, buffer, response);
    return {static_cast<int>(response.result_int()), response.body()};
}

std::pair<int, std::string> ArenetTestDevice::request(const std::string& method, const std::string& path,
                                                      const std::map<std::string, std::string>& fields,
                                                      const std::string& body) {
    Connection connection;
    trustFingerprint(connection.tls, _fingerprint);
    connection.stream.emplace(connection.io, connection.tls);
    beast::get_lowest_layer(*connection.stream).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), _port));
    connection.stream->handshake(net::ssl::stream_base::client);
    http::request<http::string_body> request(http::string_to_verb(method), path, 11);
    request.set(http::field::host, "127.0.0.1:" + std::to_string(_port));
    for (const auto& [name, value] : fields)
        request.set(name, value);
    request.body() = body;
    request.prepare_payload();
    http::write(*connection.stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(*connection.stream, buffer, response);
    return {static_cast<int>(response.result_int()), response.body()};
}

ArenetReply ArenetTestDevice::signIn(const std::string& name, const std::string& password) {
    auto reply = call("ld-authenticate-user", SysDictionary{{"username", name}, {"password", password}});
    if (const std::string* newToken = reply["token"].string())
        token = *newToken;
    return reply;
}

struct ArenetTestPush::Socket {
    net::io_context io;
    net::ssl::context tls{net::ssl::context::tls_client};
    std::optional<beast::websocket::stream<beast::ssl_stream<tcp::socket>>> stream;
    std::thread reader;
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<SysDictionary> notices;
};

ArenetTestPush::ArenetTestPush(unsigned short port, const std::string& fingerprint, const std::string& token,
                               const std::string& device)
    : _socket(std::make_unique<Socket>()) {
    trustFingerprint(_socket->tls, fingerprint);
    _socket->stream.emplace(_socket->io, _socket->tls);
    beast::get_lowest_layer(*_socket->stream).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    _socket->stream->next_layer().handshake(net::ssl::stream_base::client);
    beast::websocket::response_type response;
    beast::error_code error;
    _socket->stream->set_option(
        beast::websocket::stream_base::decorator([token, device](beast::websocket::request_type& r) {
            r.set(http::field::authorization, "Bearer " + token);
            r.set("X-Ludora-Device", device);
        }));
    _socket->stream->handshake(response, "127.0.0.1", "/v1/push", error);
    if (error) {
        return;
    }
    _connected = true;
    _socket->reader = std::thread([socket = _socket.get()] {
        for (;;) {
            beast::flat_buffer buffer;
            beast::error_code error;
            socket->stream->read(buffer, error);
            if (error)
                return;
            std::string bytes = beast::buffers_to_string(buffer.data());
            std::lock_guard guard(socket->lock);
            socket->notices.push_back(decodeAnswer(bytes));
            socket->arrived.notify_all();
        }
    });
}

ArenetTestPush::~ArenetTestPush() {
    beast::error_code ignored;
    beast::get_lowest_layer(*_socket->stream).shutdown(tcp::socket::shutdown_both, ignored);
    if (_socket->reader.joinable())
        _socket->reader.join();
}

std::optional<SysDictionary> ArenetTestPush::next(std::chrono::milliseconds within) {
    std::unique_lock guard(_socket->lock);
    if (!_socket->arrived.wait_for(guard, within, [&] { return !_socket->notices.empty(); }))
        return std::nullopt;
    SysDictionary notice = std::move(_socket->notices.front());
    _socket->notices.pop_front();
    return notice;
}

SysData noisePicture(int width, int height, unsigned seed) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : pixels) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    auto image = DwImage::createWithPixels(width, height, DwPixelFormat::opaqueRGB, std::move(pixels),
                                           static_cast<std::size_t>(width) * 4);
    return SysData::fromString(image->pngData());
}

std::string tilesGameJSON() {
    return R"({
        "bundle-id": "org.example.tiles",
        "name": "Tiles",
        "leaderboards": [
            {"id": "classic", "title": "Classic", "order": "high-to-low", "format": "integer", "aggregate": true},
            {"id": "speed", "title": "Speed Run", "order": "low-to-high", "format": "centiseconds"},
            {"id": "bonus", "title": "Bonus", "order": "high-to-low", "format": "integer", "aggregate": true}
        ],
        "achievements": [
            {"id": "first-win", "title": "First Win", "points": 10, "achieved": "You won.", "unachieved": "Win."},
            {"id": "secret", "title": "Secret", "points": 50, "hidden": true},
            {"id": "marathon", "title": "Marathon", "points": 25}
        ]
    })";
}

} // namespace ludora::arenet::test
