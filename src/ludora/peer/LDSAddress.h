#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sockaddr_in;

namespace ludora {

/// An IPv4 address and port, as peers find each other on the wire.
struct LDSAddress {
    /// In network byte order, as the socket calls take it.
    std::uint32_t host = 0;
    /// In host byte order.
    std::uint16_t port = 0;

    static LDSAddress loopback(std::uint16_t port);
    static LDSAddress fromSocket(const sockaddr_in& address);
    void toSocket(sockaddr_in& address) const;

    bool isAny() const { return host == 0; }
    std::uint64_t key() const { return (std::uint64_t(host) << 16) | port; }
    std::string description() const;
    bool operator==(const LDSAddress&) const = default;
};

/// The addresses at which this machine can be reached with `port`: its IPv4 interfaces other than
/// loopback, then loopback; only loopback when `loopbackOnly`.
std::vector<LDSAddress> LDSLocalAddresses(std::uint16_t port, bool loopbackOnly);

} // namespace ludora
