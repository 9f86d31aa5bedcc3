#pragma once

#include "ludora/peer/LDSAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace ludora::test {

/// A UDP relay on loopback between one client and one server that can lose, reorder, duplicate and replay
/// datagrams, or keep them back as a test's gate decides. The client sends to `address()`; the proxy sends on to
/// the server from a socket of its own.
class LDSUDPProxy {
public:
    enum class Verdict { Pass, Hold };
    /// Sees every datagram before the faults do, on the proxy's thread, and says whether it waits for `release`.
    using Gate = std::function<Verdict(const std::vector<std::uint8_t>& bytes, bool toServer)>;

    struct Faults {
        double loss = 0;        // each way
        double reorder = 0;     // chance that a datagram is held back behind the next one
        bool duplicate = false; // every datagram twice
        bool replayOld = false; // now and then an old datagram again
    };

    LDSUDPProxy(LDSAddress server, Faults faults)
        : _server(server)
        , _faults(faults) {
        _front = openSocket();
        _back = openSocket();
        _thread = std::thread([this] { run(); });
    }
    ~LDSUDPProxy() {
        _stop = true;
        std::uint8_t nothing = 0;
        sockaddr_in self;
        address().toSocket(self);
        ::sendto(_back, &nothing, 0, 0, reinterpret_cast<sockaddr*>(&self), sizeof self);
        _thread.join();
        ::close(_front);
        ::close(_back);
    }

    LDSAddress address() const { return LDSAddress::loopback(portOf(_front)); }
    std::uint64_t forwarded() const { return _forwarded; }

    void setGate(Gate gate) {
        std::lock_guard guard(_lock);
        _gate = std::move(gate);
    }
    /// Datagrams that the gate keeps back now.
    std::size_t kept() {
        std::lock_guard guard(_lock);
        return _kept.size();
    }
    /// Sends on, in order, what the gate kept back; from now on the gate only looks.
    void release() {
        std::lock_guard guard(_lock);
        _released = true;
        for (const Held& kept : _kept)
            if (kept.toServer || _client)
                emit(kept.bytes, kept.toServer);
        _kept.clear();
    }

private:
    static int openSocket() {
        int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address;
        LDSAddress::loopback(0).toSocket(address);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return fd;
    }
    static std::uint16_t portOf(int fd) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    struct Held {
        std::vector<std::uint8_t> bytes;
        bool toServer;
    };

    void emit(const std::vector<std::uint8_t>& bytes, bool toServer) {
        sockaddr_in to;
        (toServer ? _server : *_client).toSocket(to);
        ::sendto(toServer ? _back : _front, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        ++_forwarded;
    }

    void forward(std::vector<std::uint8_t> bytes, bool toServer) {
        if (!toServer && !_client)
            return;
        std::uniform_real_distribution<double> chance(0, 1);
        if (_faults.replayOld && !_history.empty() && chance(_random) < 0.2) {
            const Held& old = _history[_random() % _history.size()];
            if (old.toServer || _client)
                emit(old.bytes, old.toServer);
        }
        if (_faults.replayOld && _history.size() < 64)
            _history.push_back({bytes, toServer});
        if (chance(_random) < _faults.loss)
            return;
        if (_held) {
            Held held = std::move(*_held);
            _held.reset();
            emit(bytes, toServer);
            emit(held.bytes, held.toServer);
            return;
        }
        if (chance(_random) < _faults.reorder) {
            _held = Held{std::move(bytes), toServer};
            return;
        }
        emit(bytes, toServer);
        if (_faults.duplicate)
            emit(bytes, toServer);
    }

    void run() {
        std::vector<std::uint8_t> buffer(65536);
        while (!_stop) {
            pollfd fds[2] = {{_front, POLLIN, 0}, {_back, POLLIN, 0}};
            // A held datagram goes out on its own when nothing follows it soon.
            if (::poll(fds, 2, _held ? 20 : 200) == 0 && _held) {
                std::lock_guard guard(_lock);
                emit(_held->bytes, _held->toServer);
                _held.reset();
                continue;
            }
            for (int side = 0; side < 2; ++side) {
                if (!(fds[side].revents & POLLIN))
                    continue;
                sockaddr_in from{};
                socklen_t length = sizeof from;
                ssize_t got = ::recvfrom(fds[side].fd, buffer.data(), buffer.size(), 0,
                                         reinterpret_cast<sockaddr*>(&from), &length);
                if (got < 0 || _stop)
                    continue;
                std::lock_guard guard(_lock);
                if (side == 0)
                    _client = LDSAddress::fromSocket(from);
                std::vector<std::uint8_t> bytes(buffer.begin(), buffer.begin() + got);
                if (_gate && _gate(bytes, side == 0) == Verdict::Hold && !_released) {
                    _kept.push_back({std::move(bytes), side == 0});
                    continue;
                }
                forward(std::move(bytes), side == 0);
            }
        }
    }

    LDSAddress _server;
    Faults _faults;
    int _front = -1;
    int _back = -1;
    std::optional<LDSAddress> _client;
    std::optional<Held> _held;
    std::vector<Held> _history;
    std::mt19937 _random{12345};
    std::atomic<bool> _stop{false};
    std::atomic<std::uint64_t> _forwarded{0};
    // Guards the gate, what it kept back and the client's address, which `release` uses on the test's thread.
    std::mutex _lock;
    Gate _gate;
    std::vector<Held> _kept;
    bool _released = false;
    std::thread _thread;
};

} // namespace ludora::test
