// Reads outside bytes as everything a peer can send before and after a link is up: an opening datagram, a sealed
// datagram, a nearby announcement, connection data and a session message. None may crash or read out of bounds;
// what decodes as connection data must encode to the same bytes.
#include "ludora/peer/LDSConnectionData.h"
#include "ludora/peer/LDSDiscovery.h"
#include "ludora/peer/LDSKeys.h"
#include "ludora/peer/LDSMessages.h"

#include <cstdlib>

using namespace ludora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const LDSKeyPair receiver = LDSKeyPair::generate();
    if (auto hello = LDSHello::open(bytes, size, receiver))
        (void)hello->proves("token", receiver.publicKey);

    LDSSymmetricKey key{};
    LDSLinkCipher cipher(key, key);
    std::vector<std::uint8_t> out(size + 1);
    (void)cipher.open(bytes, size, out.data());

    (void)LDSDiscovery::parse(bytes, size, LDSAddress::loopback(1));

    SysData data(bytes, size);
    if (auto decoded = LDSConnectionData::decode(data)) {
        auto again = decoded->encode(1 << 16);
        if (!again || *again != data)
            std::abort();
    }
    (void)LDSConnectionData::externalAddress(data);

    LDSMessageReader reader(data);
    if (reader.kind())
        while (reader.text()) {
        }
    return 0;
}
