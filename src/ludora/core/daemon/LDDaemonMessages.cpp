#include "ludora/core/daemon/LDDaemonMessages.h"

#include "ludora/host/ports/SysPortWire.h"

#include <algorithm>
#include <cstring>

namespace ludora {

namespace {

constexpr std::uint32_t BitsSend = SysMsgTypeCopySend;                                        // 0x13
constexpr std::uint32_t BitsSendWithReply = SysMsgTypeCopySend | SysMsgTypeMakeSendOnce << 8; // 0x1513
constexpr std::size_t HeaderSize = sizeof(SysMessageHeader);
constexpr std::size_t SimpleReplySize = 36; // header, record, return code
constexpr std::size_t TextReplyBase = 44;
constexpr std::size_t TextLargest = 1024;
constexpr std::int32_t ReplyIdOffset = 100;

// A message being built: its fixed part in bytes, fields at their offsets.
class Layout {
public:
    Layout(std::size_t size, std::uint32_t bits, SysPortName remote, SysPortName local, std::int32_t id)
        : bytes(size) {
        put32(0, bits);
        put32(4, static_cast<std::uint32_t>(size));
        put32(8, remote);
        put32(12, local);
        put32(20, static_cast<std::uint32_t>(id));
    }
    void put32(std::size_t at, std::uint32_t value) { SysPortStore32(bytes, at, value); }
    void put64(std::size_t at, std::uint64_t value) {
        put32(at, static_cast<std::uint32_t>(value));
        put32(at + 4, static_cast<std::uint32_t>(value >> 32));
    }
    void putRecord(std::size_t at) { std::memcpy(bytes.data() + at, SysNDRStandard.bytes, sizeof SysNDRStandard); }
    void putPort(std::size_t at, SysPortName name, std::uint8_t disposition) {
        put32(at, name);
        bytes[at + 10] = disposition;
        bytes[at + 11] = SysMsgPortDescriptor;
    }
    void putOutOfLine(std::size_t at, std::size_t size) {
        put32(at + 4, static_cast<std::uint32_t>(size)); // the address is filled in on sending
        bytes[at + 8] = 0;                               // deallocate
        bytes[at + 9] = 1;                               // copy: virtual copy
        bytes[at + 11] = SysMsgOOLDescriptor;
    }

    std::vector<std::uint8_t> bytes;
};

std::uint32_t load32(const SysReceivedMessage& message, std::size_t at) {
    return SysPortLoad32(message.bytes, at);
}
bool isComplex(const SysReceivedMessage& message) {
    return message.header().bits & SysMsgBitsComplex;
}

bool keepsReplyPort(SysKernReturn result) {
    return result == SysMsgSendInvalidData || result == SysMsgSendInvalidDest || result == SysMsgSendInvalidHeader;
}

// Sends and waits on the thread's reply port; a failure other than one of the
// three send errors leaves the port in a state nobody knows, so it is replaced.
SysKernReturn call(const Layout& request, std::span<const SysData> outOfLine, std::size_t limit,
                   SysReceivedMessage& reply) {
    SysKernReturn result = SysPortSendReceive(request.bytes, outOfLine, SysPortThreadReplyPort(), limit, reply);
    if (result != SysKernSuccess && !keepsReplyPort(result))
        SysPortResetThreadReplyPort();
    return result;
}

// The checks every reply shares: the notice of a daemon gone, then the id.
SysKernReturn checkReplyId(const SysReceivedMessage& reply, std::int32_t expected) {
    if (reply.bytes.size() < HeaderSize || reply.bytes.size() < reply.fixedSize())
        return LDMigTypeError;
    if (reply.header().id == SysMsgSendOnceNotification)
        return LDMigServerDied;
    if (reply.header().id != expected)
        return LDMigReplyMismatch;
    return SysKernSuccess;
}

// A simple reply that is either its success form of `size` bytes or the error
// form (36 bytes, a return code that is not 0).
SysKernReturn checkSimpleReply(const SysReceivedMessage& reply, std::size_t size) {
    std::size_t actual = reply.fixedSize();
    bool errorForm = actual == SimpleReplySize && load32(reply, 32) != 0;
    if (isComplex(reply) || (actual != size && !errorForm))
        return LDMigTypeError;
    return static_cast<SysKernReturn>(load32(reply, 32));
}

SysKernReturn getText(SysPortName requestPort, std::int32_t id, char (&text)[1024]) {
    Layout request(HeaderSize, BitsSendWithReply, requestPort, 0, id);
    SysReceivedMessage reply;
    if (SysKernReturn result = call(request, {}, TextReplyBase + TextLargest + 8, reply); result != SysKernSuccess)
        return result;
    if (SysKernReturn result = checkReplyId(reply, id + ReplyIdOffset); result != SysKernSuccess)
        return result;
    std::size_t size = reply.fixedSize();
    if (isComplex(reply))
        return LDMigTypeError;
    if (size < TextReplyBase || size - TextReplyBase > TextLargest) {
        bool errorForm = size == SimpleReplySize && load32(reply, 32) != 0;
        return errorForm ? static_cast<SysKernReturn>(load32(reply, 32)) : LDMigTypeError;
    }
    if (SysKernReturn code = static_cast<SysKernReturn>(load32(reply, 32)); code != SysKernSuccess)
        return code;
    std::size_t length = load32(reply, 40);
    if (length > TextLargest || size != TextReplyBase + ((length + 3) & ~std::size_t(3)))
        return LDMigTypeError;
    const char* from = reinterpret_cast<const char*>(reply.bytes.data() + TextReplyBase);
    std::size_t copied = std::min(length, sizeof text - 1);
    copied = std::find(from, from + copied, '\0') - from;
    std::memcpy(text, from, copied);
    text[copied] = '\0';
    return SysKernSuccess;
}

} // namespace

SysKernReturn LDSendRendezvous(SysPortName servicePort, SysPortName* requestPort) {
    Layout request(HeaderSize, BitsSendWithReply, servicePort, 0, LDMessageRendezvous);
    SysReceivedMessage reply;
    if (SysKernReturn result = call(request, {}, 48, reply); result != SysKernSuccess)
        return result;
    if (SysKernReturn result = checkReplyId(reply, 67100); result != SysKernSuccess)
        return result;
    if (!isComplex(reply)) {
        bool errorForm = reply.fixedSize() == SimpleReplySize && load32(reply, 32) != 0;
        return errorForm ? static_cast<SysKernReturn>(load32(reply, 32)) : LDMigTypeError;
    }
    if (reply.fixedSize() != 40 || load32(reply, 24) != 1)
        return LDMigTypeError;
    if (reply.bytes[39] != SysMsgPortDescriptor || reply.bytes[38] != SysMsgTypeMoveSend)
        return LDMigTypeError;
    *requestPort = load32(reply, 28);
    return SysKernSuccess;
}

SysKernReturn LDSendTerminate(SysPortName servicePort) {
    Layout request(HeaderSize, BitsSend, servicePort, 0, LDMessageTerminate);
    return SysPortSend(request.bytes);
}

SysKernReturn LDSendDataRequest(SysPortName requestPort, SysPortName replyPort, std::uint64_t context,
                                const SysData& header, const SysData& body) {
    Layout request(88, SysMsgBitsComplex | BitsSend, requestPort, 0, LDMessageDataRequest);
    request.put32(24, 3);
    request.putPort(28, replyPort, SysMsgTypeMakeSend);
    request.putOutOfLine(40, header.size());
    request.putOutOfLine(52, body.size());
    request.putRecord(64);
    request.put64(72, context);
    request.put32(80, static_cast<std::uint32_t>(header.size()));
    request.put32(84, static_cast<std::uint32_t>(body.size()));
    const SysData pieces[] = {header, body};
    return SysPortSend(request.bytes, pieces);
}

SysKernReturn LDSendHasAuthenticatedAccount(SysPortName requestPort, std::int32_t* hasAccount) {
    Layout request(HeaderSize, BitsSendWithReply, requestPort, 0, LDMessageHasAuthenticatedAccount);
    SysReceivedMessage reply;
    if (SysKernReturn result = call(request, {}, 48, reply); result != SysKernSuccess)
        return result;
    SysKernReturn result = checkReplyId(reply, LDMessageHasAuthenticatedAccount + ReplyIdOffset);
    if (result != SysKernSuccess || (result = checkSimpleReply(reply, 40)) != SysKernSuccess)
        return result;
    *hasAccount = static_cast<std::int32_t>(load32(reply, 36));
    return SysKernSuccess;
}

SysKernReturn LDSendGetAccountName(SysPortName requestPort, char (&text)[1024]) {
    return getText(requestPort, LDMessageGetAccountName, text);
}

SysKernReturn LDSendGetAuthenticatedPlayerID(SysPortName requestPort, char (&text)[1024]) {
    return getText(requestPort, LDMessageGetAuthenticatedPlayerID, text);
}

std::optional<std::string> LDDaemonTextAnswer(SysKernReturn (*send)(SysPortName, char (&)[1024]),
                                              SysPortName requestPort) {
    char text[1024] = {};
    send(requestPort, text);
    text[sizeof text - 1] = 0;
    if (text[0] == 0)
        return std::nullopt;
    return std::string(text);
}

SysKernReturn LDSendUpdateNotifications(SysPortName requestPort) {
    Layout request(HeaderSize, BitsSend, requestPort, 0, LDMessageUpdateNotifications);
    return SysPortSend(request.bytes);
}

SysKernReturn LDSendBulletinResponse(SysPortName requestPort, const SysData& bytes) {
    Layout request(52, SysMsgBitsComplex | BitsSend, requestPort, 0, LDMessageBulletinResponse);
    request.put32(24, 1);
    request.putOutOfLine(28, bytes.size());
    request.putRecord(40);
    request.put32(48, static_cast<std::uint32_t>(bytes.size()));
    const SysData pieces[] = {bytes};
    return SysPortSend(request.bytes, pieces);
}

} // namespace ludora
