// Reads outside bytes as datagrams that reach the service's relay and its address probe from anyone: a bind, a
// forwarded datagram or garbage at an endpoint, and a question or garbage at each probe port. None may crash or
// read out of bounds; an end binds only with its own token, and a datagram is forwarded only between two bound
// ends, from the address that bound.
#include "arenet/ArenetProbe.h"
#include "arenet/ArenetRelay.h"

#include <cstdlib>
#include <cstring>

using namespace ludora;
using namespace ludora::arenet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // The first byte chooses the sender and whether the other end is bound; the rest is the datagram.
    if (size == 0)
        return 0;
    std::uint8_t choice = bytes[0];
    const std::uint8_t* datagram = bytes + 1;
    std::size_t length = size - 1;
    std::uint32_t host = 0x0100007f + (choice & 1u);
    std::uint16_t port = static_cast<std::uint16_t>(4000 + ((choice >> 1) & 1u));

    ArenetRelay::End end, other;
    end.token = SysData::fromString(std::string(ArenetRelay::TokenBytes, 't'));
    other.token = SysData::fromString(std::string(ArenetRelay::TokenBytes, 'o'));
    end.bound = choice & 4u;
    end.boundHost = 0x0100007f;
    end.boundPort = 4000;
    other.bound = choice & 8u;
    bool wasBound = end.bound;
    auto verdict = ArenetRelay::judge(end, other, datagram, length, host, port);
    switch (verdict.kind) {
    case ArenetRelay::Verdict::Kind::Bound:
        if (length != 2 + ArenetRelay::TokenBytes ||
            std::memcmp(datagram + 2, end.token.data(), end.token.size()) != 0 || end.boundHost != host ||
            end.boundPort != port)
            std::abort();
        break;
    case ArenetRelay::Verdict::Kind::Forward:
        if (!wasBound || !other.bound || host != 0x0100007f || port != 4000)
            std::abort();
        break;
    case ArenetRelay::Verdict::Kind::Drop:
        break;
    }

    // One probe for the whole run, so that what it remembers from earlier inputs is exercised too.
    static ArenetProbe probe;
    for (int index = 0; index < ArenetProbe::PortCount; ++index)
        if (auto answer = probe.reply(index, datagram, length, host, port, 1000.0))
            if (std::memcmp(answer->data() + 2, datagram + 2, 16) != 0 || (*answer)[24] > 2)
                std::abort();
    (void)probe.typeOfConnectionData(SysData(datagram, length));
    return 0;
}
