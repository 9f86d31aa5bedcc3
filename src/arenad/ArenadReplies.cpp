/*
 * Builds the byte images of the messages a session sends, writing each field at a fixed offset.
 * One helper lays down the 24-byte header and a second adds the record and return code, so simple
 * replies only append what follows byte 36, while the two messages with a descriptor fill in
 * everything from byte 24 themselves. Nothing is sent or kept here: the session hands the result
 * to its link, with any out-of-line bytes beside it.
 */
#include "ArenadReplies.h"

#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/host/ports/SysPortWire.h"

#include <algorithm>
#include <cstring>

namespace ludora::arenad {

namespace {

std::vector<std::uint8_t> header(std::uint32_t bits, std::size_t size, SysPortName remote, std::int32_t id) {
    // The vector starts zeroed, so header offsets 12 and 16, and any gap a caller leaves, go out
    // as 0.
    std::vector<std::uint8_t> bytes(size);
    SysPortStore32(bytes, 0, bits);
    SysPortStore32(bytes, 4, static_cast<std::uint32_t>(size));
    SysPortStore32(bytes, 8, remote);
    SysPortStore32(bytes, 20, static_cast<std::uint32_t>(id));
    return bytes;
}

// Header, record and return code: the start of every simple reply.
std::vector<std::uint8_t> simple(SysPortName replyPort, std::int32_t id, std::size_t size, SysKernReturn code) {
    auto bytes = header(SysMsgTypeMoveSendOnce, size, replyPort, id);
    std::memcpy(bytes.data() + 24, SysNDRStandard.bytes, sizeof SysNDRStandard);
    SysPortStore32(bytes, 32, static_cast<std::uint32_t>(code));
    return bytes;
}

} // namespace

std::vector<std::uint8_t> rendezvousReply(SysPortName replyPort, SysPortName requestPort) {
    // 24 header bytes, a 4-byte descriptor count and one 12-byte descriptor make 40; there is no
    // record or return code in this form.
    auto bytes = header(SysMsgBitsComplex | SysMsgTypeMoveSendOnce, 40, replyPort, 67100);
    SysPortStore32(bytes, 24, 1);
    SysPortStore32(bytes, 28, requestPort);
    bytes[38] = SysMsgTypeMakeSend;
    bytes[39] = SysMsgPortDescriptor;
    return bytes;
}

std::vector<std::uint8_t> errorReply(SysPortName replyPort, std::int32_t id, SysKernReturn code) {
    return simple(replyPort, id, 36, code);
}

std::vector<std::uint8_t> integerReply(SysPortName replyPort, std::int32_t id, std::int32_t value) {
    auto bytes = simple(replyPort, id, 40, SysKernSuccess);
    SysPortStore32(bytes, 36, static_cast<std::uint32_t>(value));
    return bytes;
}

std::vector<std::uint8_t> textReply(SysPortName replyPort, std::int32_t id, std::string_view text) {
    // The text ends at its first zero byte; without one, find gives npos and the limit of 1023
    // decides.
    text = text.substr(0, std::min(text.find('\0'), std::size_t(1023)));
    std::size_t length = text.size() + 1;
    // The length counts the terminating zero and is padded to a multiple of 4: "abc" gives 4 and a
    // 48-byte message, "abcd" gives 5, padded to 8, and 52 bytes. The zero and the padding come
    // from the zeroed vector.
    auto bytes = simple(replyPort, id, 44 + ((length + 3) & ~std::size_t(3)), SysKernSuccess);
    SysPortStore32(bytes, 36, 0); // the text offset: the text follows at once
    SysPortStore32(bytes, 40, static_cast<std::uint32_t>(length));
    std::memcpy(bytes.data() + 44, text.data(), text.size());
    return bytes;
}

std::vector<std::uint8_t> dataResult(SysPortName replyPort, std::uint64_t context, std::size_t length) {
    // One-way: arenad asks for no answer to it.
    auto bytes = header(SysMsgBitsComplex | SysMsgTypeMoveSend, 60, replyPort, LDMessageDataResult);
    SysPortStore32(bytes, 24, 1);
    SysPortStore32(bytes, 32, static_cast<std::uint32_t>(length));
    bytes[37] = 1; // virtual copy
    bytes[39] = SysMsgOOLDescriptor;
    std::memcpy(bytes.data() + 40, SysNDRStandard.bytes, sizeof SysNDRStandard);
    // Low word first, matching how the session reads the context out of the request.
    SysPortStore32(bytes, 48, static_cast<std::uint32_t>(context));
    SysPortStore32(bytes, 52, static_cast<std::uint32_t>(context >> 32));
    SysPortStore32(bytes, 56, static_cast<std::uint32_t>(length));
    return bytes;
}

} // namespace ludora::arenad
