/*
 * Converts between the peer address type and socket addresses, and lists the addresses under which
 * this machine can be reached. The host stays in network byte order throughout; only the port is
 * swapped.
 */
#include "ludora/peer/LDSAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace ludora {

// The constant is in host byte order, so it is swapped to match `host`.
LDSAddress LDSAddress::loopback(std::uint16_t port) {
    return {htonl(INADDR_LOOPBACK), port};
}

LDSAddress LDSAddress::fromSocket(const sockaddr_in& address) {
    return {address.sin_addr.s_addr, ntohs(address.sin_port)};
}

void LDSAddress::toSocket(sockaddr_in& address) const {
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = host;
    address.sin_port = htons(port);
}

std::string LDSAddress::description() const {
    char text[INET_ADDRSTRLEN] = {};
    in_addr address{host};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return std::string(text) + ":" + std::to_string(port);
}

std::vector<LDSAddress> LDSLocalAddresses(std::uint16_t port, bool loopbackOnly) {
    std::vector<LDSAddress> addresses;
    ifaddrs* list = nullptr;
    if (!loopbackOnly && getifaddrs(&list) == 0) {
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            // getifaddrs gives a null address for an interface that has none, so this is tested
            // before the family is read.
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP) ||
                (entry->ifa_flags & IFF_LOOPBACK))
                continue;
            LDSAddress address = LDSAddress::fromSocket(*reinterpret_cast<const sockaddr_in*>(entry->ifa_addr));
            address.port = port;
            addresses.push_back(address);
        }
        freeifaddrs(list);
    }
    // Loopback comes last and is added even when the interfaces cannot be read, so the list is
    // never empty.
    addresses.push_back(LDSAddress::loopback(port));
    return addresses;
}

} // namespace ludora
