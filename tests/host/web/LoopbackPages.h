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
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ludora::test {

struct PageRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> fields; // names in lower case
    std::string body;
};

struct PageAnswer {
    int status = 200;
    std::string body;
    std::string location; // for a redirect
    int delayMilliseconds = 0;
};

class LoopbackPages {
public:
    LoopbackPages() {
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { serve(); });
    }
    ~LoopbackPages() {
        _stopping = true;
        ::shutdown(_listener, SHUT_RDWR);
        ::close(_listener);
        _thread.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard guard(_lock);
            workers.swap(_workers);
        }
        for (auto& worker : workers)
            worker.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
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
            _workers.emplace_back([this, connection] { answer(connection); });
        }
    }
    void answer(int connection) {
        std::string received;
        char buffer[4096];
        std::size_t headerEnd;
        while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos) {
            ssize_t count = ::read(connection, buffer, sizeof buffer);
            if (count <= 0) {
                ::close(connection);
                return;
            }
            received.append(buffer, static_cast<std::size_t>(count));
        }
        PageRequest request;
        std::size_t lineEnd = received.find("\r\n");
        std::string first = received.substr(0, lineEnd);
        request.method = first.substr(0, first.find(' '));
        std::size_t pathStart = first.find(' ') + 1;
        request.path = first.substr(pathStart, first.find(' ', pathStart) - pathStart);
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
        request.body = received.substr(headerEnd + 4);
        if (auto length = request.fields.find("content-length"); length != request.fields.end())
            while (request.body.size() < std::stoul(length->second)) {
                ssize_t count = ::read(connection, buffer, sizeof buffer);
                if (count <= 0)
                    break;
                request.body.append(buffer, static_cast<std::size_t>(count));
            }
        PageAnswer page{404, "<html><body>Not here</body></html>"};
        {
            std::lock_guard guard(_lock);
            _requests.push_back(request);
            std::string path = request.path.substr(0, request.path.find('?'));
            if (auto found = _pages.find(path); found != _pages.end())
                page = found->second;
        }
        if (page.delayMilliseconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(page.delayMilliseconds));
        std::string reply = "HTTP/1.1 " + std::to_string(page.status) + " X\r\nContent-Type: text/html\r\n" +
                            "Content-Length: " + std::to_string(page.body.size()) + "\r\nConnection: close\r\n";
        if (!page.location.empty())
            reply += "Location: " + page.location + "\r\n";
        reply += "\r\n" + page.body;
        [[maybe_unused]] auto written = ::write(connection, reply.data(), reply.size());
        ::close(connection);
    }

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
    mutable std::mutex _lock;
    std::map<std::string, PageAnswer> _pages;
    std::vector<PageRequest> _requests;
    std::vector<std::thread> _workers;
};

} // namespace ludora::test
