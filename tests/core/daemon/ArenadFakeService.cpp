#include "core/daemon/ArenadFakeService.h"

#include "ludora/host/base/SysPropertyList.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>

namespace ludora::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

namespace {

using Stream = beast::ssl_stream<tcp::socket>;
using Push = websocket::stream<Stream>;

// A key and a self-signed certificate for this run, in PEM, and the certificate's fingerprint.
struct Identity {
    std::string key;
    std::string certificate;
    std::string fingerprint;
};

Identity makeIdentity() {
    Identity identity;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    auto pem = [](auto write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        long length = BIO_get_mem_data(bio, &data);
        std::string text(data, static_cast<std::size_t>(length));
        BIO_free(bio);
        return text;
    };
    identity.key = pem([&](BIO* bio) { PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
    identity.certificate = pem([&](BIO* bio) { PEM_write_bio_X509(bio, certificate); });
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(certificate, EVP_sha256(), digest, &length);
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        identity.fingerprint += pair;
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    return identity;
}

} // namespace

struct ArenadFakeService::State {
    asio::io_context context;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{context};
    // The acceptor's descriptor and port, kept so that other threads never touch the acceptor.
    int listening = -1;
    unsigned short port = 0;
    std::mutex lock;
    std::condition_variable changed;
    Handler handler;
    std::vector<Request> requests;
    std::vector<std::shared_ptr<Push>> pushes;
    std::size_t pushesAccepted = 0;
    std::vector<std::shared_ptr<Stream>> open;
    std::vector<std::thread> threads;
    bool stopped = false;
    std::size_t calling = 0; // handler calls under way

    void serve(std::shared_ptr<Stream> stream);
    Answer answer(const Request& request) {
        Handler current;
        {
            std::lock_guard guard(lock);
            requests.push_back(request);
            changed.notify_all();
            current = handler;
            if (current)
                ++calling;
        }
        if (!current)
            return Answer{404};
        Answer result = current(request);
        std::lock_guard guard(lock);
        --calling;
        changed.notify_all();
        return result;
    }
};

void ArenadFakeService::State::serve(std::shared_ptr<Stream> stream) {
    beast::error_code error;
    stream->handshake(asio::ssl::stream_base::server, error);
    if (error)
        return;
    beast::flat_buffer buffer;
    for (;;) {
        http::request<http::string_body> message;
        http::read(*stream, buffer, message, error);
        if (error)
            return;
        if (websocket::is_upgrade(message)) {
            {
                std::lock_guard guard(lock);
                std::erase(open, stream); // the push owns the connection from here
            }
            auto push = std::make_shared<Push>(std::move(*stream));
            push->binary(true);
            Request request{"GET", std::string(message.target())};
            for (const auto& field : message)
                request.headers[std::string(field.name_string())] = std::string(field.value());
            answer(request);
            push->accept(message, error);
            if (error)
                return;
            // Only the test writes on it, under the lock; this thread just keeps it until the end.
            std::unique_lock guard(lock);
            pushes.push_back(push);
            ++pushesAccepted;
            changed.notify_all();
            changed.wait(guard, [&] { return stopped; });
            beast::get_lowest_layer(*push).shutdown(tcp::socket::shutdown_both, error);
            return;
        }
        Request request{std::string(message.method_string()), std::string(message.target())};
        for (const auto& field : message)
            request.headers[std::string(field.name_string())] = std::string(field.value());
        auto value =
            SysPropertyList::valueFromData(SysData::fromString(message.body()), SysPropertyList::Format::Binary);
        if (value && value->dictionary())
            request.operation = *value->dictionary();
        Answer reply = answer(request);
        http::response<http::string_body> response{static_cast<http::status>(reply.http), 11};
        response.set(http::field::content_type, reply.contentType);
        if (reply.raw)
            response.body() = *reply.raw;
        else if (auto bytes = SysPropertyList::dataFromValue(SysValue(reply.body), SysPropertyList::Format::Binary))
            response.body().assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        response.keep_alive(message.keep_alive());
        response.prepare_payload();
        http::write(*stream, response, error);
        if (error || !message.keep_alive())
            return;
    }
}

ArenadFakeService::ArenadFakeService()
    : _state(std::make_shared<State>()) {
    Identity identity = makeIdentity();
    _fingerprint = identity.fingerprint;
    _state->tls.use_certificate_chain(asio::buffer(identity.certificate));
    _state->tls.use_private_key(asio::buffer(identity.key), asio::ssl::context::pem);
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    _state->acceptor.open(endpoint.protocol());
    _state->acceptor.set_option(tcp::acceptor::reuse_address(true));
    _state->acceptor.bind(endpoint);
    _state->acceptor.listen();
    _state->listening = _state->acceptor.native_handle();
    _state->port = _state->acceptor.local_endpoint().port();
    _acceptor = std::thread([state = _state] {
        for (;;) {
            beast::error_code error;
            tcp::socket socket(state->context);
            state->acceptor.accept(socket, error);
            if (error) {
                // Closed here, on the thread that accepts: closing it from `stop` would race the accept.
                state->acceptor.close(error);
                return;
            }
            auto stream = std::make_shared<Stream>(std::move(socket), state->tls);
            std::lock_guard guard(state->lock);
            if (state->stopped)
                return;
            state->open.push_back(stream);
            state->threads.emplace_back([state, stream] { state->serve(stream); });
        }
    });
}

ArenadFakeService::~ArenadFakeService() {
    stop();
    _acceptor.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard guard(_state->lock);
        threads.swap(_state->threads);
    }
    for (std::thread& thread : threads)
        thread.join();
}

std::string ArenadFakeService::base() const {
    return "https://127.0.0.1:" + std::to_string(_state->port);
}

void ArenadFakeService::setHandler(Handler handler) {
    std::unique_lock guard(_state->lock);
    _state->handler = std::move(handler);
    _state->changed.wait(guard, [&] { return _state->calling == 0; });
}

std::vector<ArenadFakeService::Request> ArenadFakeService::requests() {
    std::lock_guard guard(_state->lock);
    return _state->requests;
}

std::size_t ArenadFakeService::push(const SysDictionary& notice) {
    auto bytes = SysPropertyList::dataFromValue(SysValue(notice), SysPropertyList::Format::Binary);
    std::lock_guard guard(_state->lock);
    std::size_t sent = 0;
    std::erase_if(_state->pushes, [&](const std::shared_ptr<Push>& push) {
        beast::error_code error;
        push->write(asio::buffer(bytes->data(), bytes->size()), error);
        sent += !error;
        return bool(error); // the other side has gone
    });
    return sent;
}

bool ArenadFakeService::waitForPushConnections(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock guard(_state->lock);
    return _state->changed.wait_for(guard, timeout, [&] { return _state->pushesAccepted >= count; });
}

void ArenadFakeService::dropPushes() {
    std::lock_guard guard(_state->lock);
    for (auto& push : _state->pushes) {
        beast::error_code ignored;
        beast::get_lowest_layer(*push).shutdown(tcp::socket::shutdown_both, ignored);
    }
    _state->pushes.clear();
}

void ArenadFakeService::stop() {
    std::lock_guard guard(_state->lock);
    if (_state->stopped)
        return;
    _state->stopped = true;
    beast::error_code ignored;
    // Wakes the blocked accept, which then closes the acceptor; new connections are refused from now on.
    ::shutdown(_state->listening, SHUT_RDWR);
    for (auto& stream : _state->open)
        beast::get_lowest_layer(*stream).shutdown(tcp::socket::shutdown_both, ignored);
    _state->changed.notify_all();
}

} // namespace ludora::test
