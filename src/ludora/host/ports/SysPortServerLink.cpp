/*
 * Carries framed messages between the daemon and one client over a socket that the link owns and
 * closes. The hello is read first, then `receive` is called in a loop. Reading takes no lock, so
 * it belongs to one thread at a time, while sends and death notices may come from several threads
 * and share `_writing`.
 */
#include "ludora/host/ports/SysPortServerLink.h"

#include "ludora/host/ports/SysPortWire.h"

#include <sys/socket.h>
#include <unistd.h>

namespace ludora {

SysPortServerLink::SysPortServerLink(int socket, pid_t processID)
    : _socket(socket)
    , _processID(processID) {}

SysPortServerLink::~SysPortServerLink() {
    ::close(_socket);
}

bool SysPortServerLink::readHello() {
    SysPortFrame frame;
    SysPortHello hello;
    // The kind is tested before the body is decoded, and the version must match exactly.
    // `_identity` changes only when all of it holds.
    if (!SysPortReadFrame(_socket, frame) || frame.kind != SysPortFrameKind::Hello ||
        !SysPortDecodeHello(frame.body, hello) || hello.version != SysPortWireVersion)
        return false;
    _identity = std::move(hello.identity);
    return true;
}

bool SysPortServerLink::receive(SysReceivedMessage& message) {
    SysPortFrame frame;
    for (;;) {
        if (!SysPortReadFrame(_socket, frame))
            return false;
        // A notice whose body is not 4 bytes long falls through to the kind test below and ends
        // the connection.
        if (frame.kind == SysPortFrameKind::PortDied && frame.body.size() == 4) {
            // Late sends to the port are harmless; what waits to answer it may end now.
            if (_portDied)
                _portDied(SysPortLoad32(frame.body, 0));
            continue;
        }
        if (frame.kind != SysPortFrameKind::Message)
            return false;
        std::vector<SysPortDescriptorRef> descriptors;
        if (!SysPortCheckMessage(frame.body, descriptors))
            return false;
        // The names stay as the client sent them; the function passed here maps each to itself.
        SysPortToReceivedForm(frame.body, descriptors, [](SysPortName name) { return name; });
        message.bytes = std::move(frame.body);
        return true;
    }
}

SysKernReturn SysPortServerLink::send(std::span<const std::uint8_t> fixed, std::span<const SysData> outOfLine) {
    // The length stored at offset 4 must equal the span: a 40-byte fixed part has to say 40.
    if (fixed.size() < sizeof(SysMessageHeader) || fixed.size() > SysPortLargestFixedPart ||
        SysPortLoad32(fixed, 4) != fixed.size())
        return SysMsgSendInvalidHeader;
    std::vector<std::uint8_t> bytes(fixed.begin(), fixed.end());
    std::vector<SysPortDescriptorRef> descriptors;
    if (!SysPortOutgoingDescriptors(bytes, descriptors))
        return SysMsgSendInvalidData;
    if (SysKernReturn result = SysPortPlaceOutOfLine(bytes, descriptors, outOfLine); result != SysKernSuccess)
        return result;
    // The parts are views into `bytes` and `outOfLine`, so both must stay unchanged until the
    // frame is written.
    std::vector<std::span<const std::uint8_t>> parts{bytes};
    for (const SysData& data : outOfLine)
        parts.push_back(data.bytes);
    // Held for the whole frame, so that frames from different threads do not mix on the stream.
    std::lock_guard writing(_writing);
    return SysPortWriteFrame(_socket, SysPortFrameKind::Message, parts) ? SysKernSuccess : SysMsgSendInvalidDest;
}

void SysPortServerLink::portDied(SysPortName name) {
    std::uint8_t body[4];
    SysPortStore32(body, 0, name);
    std::span<const std::uint8_t> parts[] = {body};
    std::lock_guard writing(_writing);
    // The result is dropped: a client that is gone has no use for the notice.
    SysPortWriteFrame(_socket, SysPortFrameKind::PortDied, parts);
}

void SysPortServerLink::shutdown() {
    ::shutdown(_socket, SHUT_RDWR);
}

} // namespace ludora
