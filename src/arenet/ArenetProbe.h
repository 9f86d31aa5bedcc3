#pragma once

// The address probe: UDP ports on which a device learns its address as the
// service sees it, and whether its address translation keeps one outside
// address for every destination.
//
//     asked:    'P' 'Q' | nonce (16)
//     answered: 'P' 'A' | nonce (16) | IPv4 (4) | port (2) | address-translation type (1)
//
// A device asks the first main port, then the second with the same nonce. The
// type is 0 until both were asked: 1 when the device was seen at one address
// on both, 2 when its outside port changed with the destination (two such
// devices can only meet through the relay). The service remembers the type of
// the address seen on the first port for a while, so that it can tell other
// players of a device whose connection data names that address.

#include "ludora/host/base/SysValue.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ludora::arenet {

class ArenetProbe {
public:
    /// The store bag's ports: the two main probe ports, the cohort's and the rendezvous's.
    static constexpr unsigned short DefaultFirstPort = 47810;
    static constexpr int PortCount = 4;
    static constexpr int UnknownType = 0;
    static constexpr int SameAddressType = 1;
    static constexpr int ChangingAddressType = 2;

    ArenetProbe() = default;
    ~ArenetProbe();
    ArenetProbe(const ArenetProbe&) = delete;
    ArenetProbe& operator=(const ArenetProbe&) = delete;

    /// Serves the four ports from `firstPort` on `address` (0 picks free ones). False when the ports cannot be
    /// had; the probe then serves nothing.
    bool start(const std::string& address, unsigned short firstPort);
    void stop();
    /// The ports served, in the order above; empty when none.
    std::vector<unsigned short> ports();

    /// The type found for a device seen at this address (network byte order) and port on the first main port;
    /// 0 when none is known.
    int typeOf(std::uint32_t host, std::uint16_t port);
    /// The type of the outside address that a device's connection data names; 0 when none is known.
    int typeOfConnectionData(const SysData& data);

    static constexpr std::size_t AnswerBytes = 2 + 16 + 4 + 2 + 1;
    /// The answer to a datagram from `host` (network byte order) and `port` on the port of `index`, noting what it
    /// tells; none for anything but a question.
    std::optional<std::array<std::uint8_t, AnswerBytes>> reply(int index, const std::uint8_t* data, std::size_t length,
                                                               std::uint32_t host, std::uint16_t port, double now);

private:
    struct Seen {
        std::uint32_t host = 0;
        std::uint16_t port = 0;
        bool first = false;  // seen on the first main port
        bool second = false; // seen on the second
        std::uint32_t secondHost = 0;
        std::uint16_t secondPort = 0;
        double when = 0;
    };
    struct Found {
        int type = UnknownType;
        double when = 0;
    };

    void run();
    void answer(int index, const std::uint8_t* data, std::size_t length, std::uint32_t host, std::uint16_t port);
    void forgetOld(double now);

    std::mutex _lock;
    std::array<int, PortCount> _fds{-1, -1, -1, -1};
    std::vector<unsigned short> _ports;
    int _wakeFD = -1;
    bool _stopping = false;
    std::thread _thread;
    /// By nonce.
    std::map<std::string, Seen> _seen;
    /// By the address seen on the first main port.
    std::map<std::uint64_t, Found> _found;
};

} // namespace ludora::arenet
