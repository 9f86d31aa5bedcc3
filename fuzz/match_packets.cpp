// Reads outside bytes as a packet that a match's peer sent: the header is checked, and what it lets through is
// exactly the payload it claims, framed again to the same length. The payload of an invite-data packet goes on to
// the invite-data reader, as the match hands it to the invite delegate.
#include "ludora/multiplayer/LDInviteDataMessage.h"
#include "ludora/multiplayer/LDMatchPacket.h"

#include <cstdlib>

using namespace ludora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    SysData message(bytes, size);
    LDMatchPacket packet(message);
    if (!packet.valid()) {
        if (packet.data() != message)
            std::abort(); // a refused packet is handed on whole
        return 0;
    }
    if (packet.totalLength() != size || packet.data().size() != size - LDMatchPacket::headerLength)
        std::abort();
    if (packet.packetType() == LDMatchPacketTypeInviteData)
        (void)LDInviteDataMessage::parse(packet.data());

    LDMatchPacket again;
    again.setVersion(packet.version());
    again.setPacketType(packet.packetType());
    again.setSequenceNumber(packet.sequenceNumber());
    again.setData(packet.data());
    LDMatchPacket read(again.message());
    if (!read.valid() || read.data() != packet.data() || read.sequenceNumber() != packet.sequenceNumber() ||
        read.packetType() != packet.packetType())
        std::abort();
    return 0;
}
