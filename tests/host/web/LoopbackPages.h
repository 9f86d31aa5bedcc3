#pragma once

// A small web server on loopback for the web view's tests: it serves fixed pages by path and
// remembers every request it was sent, fields and body included.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ludora::test {

struct PageRequest {
    std::string method;
    std::string path;
    // A field sent twice keeps its later value, since parsing assigns by name.
    std::map<std::string, std::string> fields; // names in lower case
    std::string body;
};

struct PageAnswer {
    int status = 200;
    std::string body;
    std::string location; // for a redirect
    // The worker sleeps this long after recording the request and before sending any of the
    // answer.
    int delayMilliseconds = 0;
};

class LoopbackPages {
public:
    /// Plain HTTP, or HTTPS with a certificate of its own that no authority signed.
    explicit LoopbackPages(bool secure = false) {
        if (secure)
            makeCertificate();
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port stays 0 and the system picks a free one; getsockname below tells
        // which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, because the thread uses the listener and the TLS context. A client that
        // connects earlier waits in the listener's backlog.
        _thread = std::thread([this] { serve(); });
    }
    ~LoopbackPages() {
        // Set before the shutdown that wakes the blocked accept, so that the loop finds the flag
        // and ends.
        _stopping = true;
        ::shutdown(_listener, SHUT_RDWR);
        ::close(_listener);
        // Joined before the workers are collected, since this thread is the one that adds to them.
        _thread.join();
        std::vector<std::thread> workers;
        {
            // The browser keeps idle connections open: close them, or their readers wait on.
            std::lock_guard guard(_lock);
            // Taken out under the lock but joined after its release: a worker needs the lock to
            // strike out its connection, so joining inside this block would deadlock.
            workers.swap(_workers);
            for (int connection : _open)
                ::shutdown(connection, SHUT_RDWR);
        }
        for (auto& worker : workers)
            worker.join();
        if (_context)
            SSL_CTX_free(_context);
        X509_free(_certificate);
        EVP_PKEY_free(_key);
    }

    /// The certificate, PEM-encoded (empty for plain HTTP).
    std::string certificatePEM() const {
        if (!_certificate)
            return {};
        BIO* memory = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(memory, _certificate);
        char* bytes = nullptr;
        // The pointer leads into the BIO's own memory, which has no terminator, so the text is
        // copied by its length before the BIO is freed.
        long length = BIO_get_mem_data(memory, &bytes);
        std::string pem(bytes, static_cast<std::size_t>(length));
        BIO_free(memory);
        return pem;
    }

    std::string url(const std::string& path) const {
        return std::string(_context ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
    }
    // A second answer for the same path replaces the first. The path is given without a query,
    // because the lookup cuts the query off.
    void page(const std::string& path, PageAnswer answer) {
        std::lock_guard guard(_lock);
        _pages[path] = std::move(answer);
    }
    std::vector<PageRequest> requests() const {
        std::lock_guard guard(_lock);
        return _requests;
    }
    /// The requests for `path` so far.
    std::vector<PageRequest> requestsFor(const std::string& path) const {
        // requests() takes the lock itself and the mutex is not recursive, so this method must not
        // hold it. The comparison is exact and includes any query.
        std::vector<PageRequest> found;
        for (auto& request : requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }

private:
    void serve() {
        while (!_stopping) {
            int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            std::lock_guard guard(_lock);
            // Entered before the worker exists, so that the worker's erase finds it and the
            // destructor can shut down a connection that is still being read.
            _open.insert(connection);
            _workers.emplace_back([this, connection] {
                answer(connection);
                {
                    std::lock_guard guard(_lock);
                    // Struck out before the close: a closed number can be given to a new
                    // connection, which the destructor must not mistake for this one.
                    _open.erase(connection);
                }
                ::close(connection);
            });
        }
    }
    // Leaves _context set, which is what switches the URLs and the workers to TLS.
    void makeCertificate() {
        _key = EVP_EC_gen("P-256");
        _certificate = X509_new();
        // X.509 counts its versions from zero, so 2 means version 3.
        X509_set_version(_certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(_certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(_certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(_certificate), 86400);
        X509_set_pubkey(_certificate, _key);
        X509_NAME* name = X509_get_subject_name(_certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same and the certificate's own key signs it, which makes it
        // self-signed.
        X509_set_issuer_name(_certificate, name);
        X509_sign(_certificate, _key, EVP_sha256());
        _context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(_context, _certificate);
        SSL_CTX_use_PrivateKey(_context, _key);
    }
    void answer(int connection) {
        SSL* tls = nullptr;
        if (_context) {
            tls = SSL_new(_context);
            SSL_set_fd(tls, connection);
            // A client that turns the certificate down can end the handshake here, and then no
            // request is recorded.
            if (SSL_accept(tls) != 1) {
                SSL_free(tls);
                return;
            }
        }
        // Both calls return more than zero for data and zero or less for an end or an error, so
        // the loops below need one test for either transport.
        auto receive = [&](char* into, std::size_t size) -> ssize_t {
            return tls ? SSL_read(tls, into, int(size)) : ::read(connection, into, size);
        };
        // SSL_set_fd leaves the descriptor with the caller, so freeing the session does not close
        // the socket; the worker does that.
        auto finish = [&] {
            if (tls) {
                SSL_shutdown(tls);
                SSL_free(tls);
            }
        };
        std::string received;
        char buffer[4096];
        std::size_t headerEnd;
        // A read can end anywhere, even inside the blank line, so the whole text is searched again
        // after each piece.
        while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos) {
            ssize_t count = receive(buffer, sizeof buffer);
            if (count <= 0) {
                finish();
                return;
            }
            received.append(buffer, static_cast<std::size_t>(count));
        }
        PageRequest request;
        std::size_t lineEnd = received.find("\r\n");
        std::string first = received.substr(0, lineEnd);
        request.method = first.substr(0, first.find(' '));
        // For "GET /a?b=1 HTTP/1.1" the first space is at 3 and the path starts at 4; the next
        // space is at 10, so six characters are taken: "/a?b=1".
        std::size_t pathStart = first.find(' ') + 1;
        request.path = first.substr(pathStart, first.find(' ', pathStart) - pathStart);
        // The last field's line break is the one found at headerEnd, so the step past it ends the
        // loop. A request without fields has lineEnd equal to headerEnd and skips the loop.
        for (std::size_t at = lineEnd + 2; at < headerEnd;) {
            std::size_t end = received.find("\r\n", at);
            std::string line = received.substr(at, end - at);
            std::size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.fields[name] = value;
            at = end + 2;
        }
        // The last read may have brought some of the body along; the loop below fetches what
        // Content-Length still promises.
        request.body = received.substr(headerEnd + 4);
        if (auto length = request.fields.find("content-length"); length != request.fields.end())
            while (request.body.size() < std::stoul(length->second)) {
                ssize_t count = receive(buffer, sizeof buffer);
                if (count <= 0)
                    break;
                request.body.append(buffer, static_cast<std::size_t>(count));
            }
        PageAnswer page{404, "<html><body>Not here</body></html>"};
        {
            std::lock_guard guard(_lock);
            // Recorded before the answer goes out, so a test that has seen its page load finds the
            // request here.
            _requests.push_back(request);
            std::string path = request.path.substr(0, request.path.find('?'));
            if (auto found = _pages.find(path); found != _pages.end())
                page = found->second;
        }
        // Slept outside the lock, so that other connections are served meanwhile. The destructor
        // waits for this sleep to end.
        if (page.delayMilliseconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(page.delayMilliseconds));
        std::string reply = "HTTP/1.1 " + std::to_string(page.status) + " X\r\nContent-Type: text/html\r\n" +
                            "Content-Length: " + std::to_string(page.body.size()) + "\r\nConnection: close\r\n";
        if (!page.location.empty())
            reply += "Location: " + page.location + "\r\n";
        reply += "\r\n" + page.body;
        if (tls)
            SSL_write(tls, reply.data(), int(reply.size()));
        else [[maybe_unused]]
            auto written = ::write(connection, reply.data(), reply.size());
        finish();
    }

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
    // Guards the pages, the requests, the workers and the open connections; mutable because the
    // const readers lock it too.
    mutable std::mutex _lock;
    std::map<std::string, PageAnswer> _pages;
    std::vector<PageRequest> _requests;
    std::vector<std::thread> _workers;
    std::set<int> _open;
    EVP_PKEY* _key = nullptr;
    X509* _certificate = nullptr;
    SSL_CTX* _context = nullptr;
};

} // namespace ludora::test
