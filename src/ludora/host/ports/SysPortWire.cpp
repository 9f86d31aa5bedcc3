/*
 * Encodes, decodes and checks the bytes that travel between a process and a daemon.
 * SysPortWriteFrame and SysPortReadFrame move whole frames over a stream socket, and the hello
 * functions fill and read the body of the first one. For an outgoing message,
 * SysPortOutgoingDescriptors finds the descriptors and SysPortPlaceOutOfLine fills in their
 * addresses. For an incoming one, SysPortCheckMessage must succeed before SysPortToReceivedForm
 * rewrites it, since the latter does no bounds checks. No state is kept between calls.
 */
#include "ludora/host/ports/SysPortWire.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/uio.h>

namespace ludora {

namespace {

// The length counts from the kind byte on: a body of 100 bytes gives a length of 104, and 108
// bytes travel.
constexpr std::size_t frameHeadSize = 8; // length (of what follows it), kind, three zero bytes

// Loops because a stream socket may deliver fewer bytes than asked for. An end of stream before
// `size` bytes is a failure, even when some have arrived.
bool readAll(int socket, std::uint8_t* into, std::size_t size) {
    while (size > 0) {
        ssize_t got = ::recv(socket, into, size, 0);
        if (got == 0)
            return false;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        into += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The limit for both putString and takeString, in bytes and without the length word.
constexpr std::size_t helloTextLargest = 4096;

void putString(std::vector<std::uint8_t>& out, std::string_view text) {
    // Cut to what the daemon reads, or it would drop the connection; a cut character is the daemon's to judge.
    text = text.substr(0, helloTextLargest);
    std::uint8_t word[4];
    SysPortStore32(word, 0, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), word, word + 4);
    out.insert(out.end(), text.begin(), text.end());
}

// Needs `at` to be no greater than the body's size, or the unsigned subtraction would wrap. On
// success `at` moves past the length word and the text: "1.2" takes 7 bytes.
bool takeString(std::span<const std::uint8_t> body, std::size_t& at, std::string& text) {
    if (body.size() - at < 4)
        return false;
    std::uint32_t length = SysPortLoad32(body, at);
    at += 4;
    if (length > helloTextLargest || body.size() - at < length)
        return false;
    text.assign(reinterpret_cast<const char*>(body.data() + at), length);
    at += length;
    return true;
}

} // namespace

// Each byte is widened before the shift, so the result does not depend on the machine's byte
// order: 04 01 00 00 reads as 260. The caller must make sure that four bytes lie at the offset.
std::uint32_t SysPortLoad32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
           std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

void SysPortStore32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// May need several sendmsg calls for one frame, so callers must not let two threads write to one
// socket at the same time, or their frames would mix.
bool SysPortWriteFrame(int socket, SysPortFrameKind kind, std::span<const std::span<const std::uint8_t>> parts) {
    std::size_t total = 0;
    for (auto part : parts)
        total += part.size();
    std::uint8_t head[frameHeadSize] = {};
    SysPortStore32(head, 0, static_cast<std::uint32_t>(total + 4));
    head[4] = static_cast<std::uint8_t>(kind);

    std::vector<iovec> pieces;
    pieces.push_back({head, sizeof head});
    for (auto part : parts)
        if (!part.empty())
            pieces.push_back({const_cast<std::uint8_t*>(part.data()), part.size()});

    std::size_t first = 0;
    while (first < pieces.size()) {
        msghdr message = {};
        message.msg_iov = pieces.data() + first;
        // sendmsg refuses more than IOV_MAX pieces; the rest go on a later turn.
        message.msg_iovlen = std::min<std::size_t>(pieces.size() - first, IOV_MAX);
        ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        auto left = static_cast<std::size_t>(sent);
        // Steps over what was sent. With pieces of 8, 28 and 100 bytes and 20 sent, the head is
        // done and the second piece goes on at its byte 12 with 16 left.
        while (first < pieces.size() && left >= pieces[first].iov_len) {
            left -= pieces[first].iov_len;
            ++first;
        }
        if (left > 0) {
            pieces[first].iov_base = static_cast<std::uint8_t*>(pieces[first].iov_base) + left;
            pieces[first].iov_len -= left;
        }
    }
    return true;
}

bool SysPortReadFrame(int socket, SysPortFrame& frame) {
    std::uint8_t head[frameHeadSize];
    if (!readAll(socket, head, sizeof head))
        return false;
    std::uint32_t length = SysPortLoad32(head, 0);
    // The test for less than 4 comes first, so the subtraction cannot wrap.
    if (length < 4 || length - 4 > SysPortLargestFixedPart + SysPortLargestOutOfLine)
        return false;
    auto kind = static_cast<SysPortFrameKind>(head[4]);
    if (kind != SysPortFrameKind::Hello && kind != SysPortFrameKind::Message && kind != SysPortFrameKind::PortDied)
        return false;
    if (head[5] || head[6] || head[7])
        return false;
    frame.kind = kind;
    // Grown as the bytes come, so that a peer cannot make us hold memory it never sends.
    constexpr std::size_t chunk = 1u << 20;
    std::size_t size = length - 4;
    frame.body.clear();
    while (frame.body.size() < size) {
        std::size_t have = frame.body.size();
        // A body of 2.5 MiB grows to 1, 2 and then 2.5 MiB, each step only after the last one has
        // been filled.
        frame.body.resize(have + std::min(chunk, size - have));
        if (!readAll(socket, frame.body.data() + have, frame.body.size() - have))
            return false;
    }
    return true;
}

// The strings must keep the order in which SysPortDecodeHello takes them, for nothing on the wire
// tells them apart.
std::vector<std::uint8_t> SysPortEncodeHello(const SysPortHello& hello) {
    std::vector<std::uint8_t> out(8);
    SysPortStore32(out, 0, hello.version);
    SysPortStore32(out, 4, hello.processID);
    putString(out, hello.identity.bundleIdentifier);
    putString(out, hello.identity.bundleVersion);
    putString(out, hello.identity.resourceFolder);
    return out;
}

// Hands the version on without judging it. After a false answer `hello` may be partly filled.
bool SysPortDecodeHello(std::span<const std::uint8_t> body, SysPortHello& hello) {
    if (body.size() < 8)
        return false;
    hello.version = SysPortLoad32(body, 0);
    hello.processID = SysPortLoad32(body, 4);
    std::size_t at = 8;
    if (!takeString(body, at, hello.identity.bundleIdentifier) || !takeString(body, at, hello.identity.bundleVersion))
        return false;
    // The resource folder came later; a hello without it is still whole.
    if (at < body.size() && !takeString(body, at, hello.identity.resourceFolder))
        return false;
    // Bytes left over after the last string make the hello invalid.
    return at == body.size();
}

bool SysPortCheckMessage(std::span<const std::uint8_t> bytes, std::vector<SysPortDescriptorRef>& descriptors) {
    descriptors.clear();
    if (bytes.size() < sizeof(SysMessageHeader))
        return false;
    std::uint32_t bits = SysPortLoad32(bytes, 0);
    std::size_t fixed = SysPortLoad32(bytes, 4);
    if (fixed < sizeof(SysMessageHeader) || fixed > bytes.size() || fixed > SysPortLargestFixedPart)
        return false;
    std::size_t outOfLine = bytes.size() - fixed;
    // A message without the complex bit has no descriptors, so nothing could name bytes behind its
    // fixed part.
    if (!(bits & SysMsgBitsComplex))
        return outOfLine == 0;
    if (fixed < 28)
        return false;
    std::size_t count = SysPortLoad32(bytes, 24);
    // Dividing avoids multiplying a count taken from the wire. A fixed part of 52 bytes has room
    // for (52 - 28) / 12 = 2 descriptors, at offsets 28 and 40.
    if (count > (fixed - 28) / 12)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 28 + 12 * i;
        std::uint8_t type = bytes[at + 11];
        if (type == SysMsgOOLDescriptor) {
            // Held in 64 bits so that the sum of two 32-bit values cannot wrap past the check.
            std::uint64_t address = SysPortLoad32(bytes, at);
            std::uint64_t size = SysPortLoad32(bytes, at + 4);
            if (address + size > outOfLine)
                return false;
        } else if (type != SysMsgPortDescriptor) {
            return false;
        }
        descriptors.push_back({at, type});
    }
    return true;
}

// Finds descriptors by the same layout as SysPortCheckMessage but does not judge their types. The
// fixed part must hold at least its first word.
bool SysPortOutgoingDescriptors(std::span<const std::uint8_t> fixed, std::vector<SysPortDescriptorRef>& descriptors) {
    descriptors.clear();
    if (!(SysPortLoad32(fixed, 0) & SysMsgBitsComplex))
        return true;
    if (fixed.size() < 28)
        return false;
    std::size_t count = SysPortLoad32(fixed, 24);
    if (count > (fixed.size() - 28) / 12)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        descriptors.push_back({28 + 12 * i, fixed[28 + 12 * i + 11]});
    return true;
}

// Pieces of 10, 0 and 5 bytes get the addresses 0, 0 and 10. On failure some addresses may already
// have been written.
SysKernReturn SysPortPlaceOutOfLine(std::span<std::uint8_t> fixed, const std::vector<SysPortDescriptorRef>& descriptors,
                                    std::span<const SysData> outOfLine) {
    std::size_t offset = 0, next = 0;
    for (auto descriptor : descriptors) {
        if (descriptor.type != SysMsgOOLDescriptor)
            continue;
        if (next >= outOfLine.size() || SysPortLoad32(fixed, descriptor.offset + 4) != outOfLine[next].size())
            return SysMsgSendInvalidData;
        // Empty bytes travel as address 0 and size 0, wherever they stand.
        SysPortStore32(fixed, descriptor.offset, outOfLine[next].empty() ? 0 : static_cast<std::uint32_t>(offset));
        offset += outOfLine[next++].size();
        if (offset > SysPortLargestOutOfLine)
            return SysMsgSendInvalidData;
    }
    // Pieces left without a descriptor are an error too.
    return next == outOfLine.size() ? SysKernSuccess : SysMsgSendInvalidData;
}

// Making a right is the sender's act; the receiver sees the right as moved to it. Zero, for no
// right, stays zero.
std::uint8_t SysPortReceivedType(std::uint8_t disposition) {
    if (disposition == SysMsgTypeMakeSendOnce || disposition == SysMsgTypeMoveSendOnce)
        return SysMsgTypeMoveSendOnce;
    return disposition == 0 ? 0 : SysMsgTypeMoveSend;
}

void SysPortToReceivedForm(std::span<std::uint8_t> bytes, const std::vector<SysPortDescriptorRef>& descriptors,
                           const std::function<SysPortName(SysPortName)>& mapName) {
    std::uint32_t bits = SysPortLoad32(bytes, 0);
    SysPortName destination = SysPortLoad32(bytes, 8);
    SysPortName reply = SysPortLoad32(bytes, 12);
    // The words are all loaded before any is stored, since the two ports trade places. A message
    // to 7 with reply port 9, which mapName turns into 0x105, ends with 0x105 at offset 8 and 7 at
    // offset 12. The destination is not mapped.
    SysPortName localReply = reply == SysPortNull ? SysPortNull : mapName(reply);
    std::uint8_t replyType = localReply ? SysPortReceivedType(static_cast<std::uint8_t>(bits >> 8)) : 0;
    SysPortStore32(bytes, 0, (bits & SysMsgBitsComplex) | replyType);
    SysPortStore32(bytes, 8, localReply);
    SysPortStore32(bytes, 12, destination);
    for (auto descriptor : descriptors) {
        if (descriptor.type != SysMsgPortDescriptor)
            continue;
        SysPortName name = SysPortLoad32(bytes, descriptor.offset);
        SysPortStore32(bytes, descriptor.offset, name ? mapName(name) : SysPortNull);
        // The disposition byte lies just before the descriptor's type byte.
        bytes[descriptor.offset + 10] = SysPortReceivedType(bytes[descriptor.offset + 10]);
    }
}

// The address counts from the end of the fixed part. The answer is a view into `bytes`, valid
// while they are unchanged; a size of 0 within range gives an empty view, not nullopt.
std::optional<std::span<const std::uint8_t>> SysReceivedMessage::outOfLine(std::uint32_t address,
                                                                           std::uint32_t size) const {
    if (bytes.size() < sizeof(SysMessageHeader))
        return std::nullopt;
    std::size_t fixed = fixedSize();
    if (fixed > bytes.size() || std::uint64_t(address) + size > bytes.size() - fixed)
        return std::nullopt;
    return std::span<const std::uint8_t>(bytes.data() + fixed + address, size);
}

} // namespace ludora
