// The reply server of a request's reply port: checks each message that the
// daemon sends there and hands it to the request's handlers. The context in a
// message is only passed on; the handlers compare it with their own request's.

#include "ludora/core/daemon/LDDaemonMessages.h"

#include "ludora/host/ports/SysPortWire.h"

#include <cstring>

namespace ludora {

namespace {

constexpr std::size_t DataResultSize = 60;
constexpr std::size_t CancelSize = 40;
constexpr std::size_t ShowNetworkIndicatorSize = 44;

std::uint32_t load32(const SysReceivedMessage& message, std::size_t at) {
    return SysPortLoad32(message.bytes, at);
}
std::uint64_t load64(const SysReceivedMessage& message, std::size_t at) {
    return load32(message, at) | std::uint64_t(load32(message, at + 4)) << 32;
}

// The fixed part is as long as its header says and lies within the bytes.
bool hasFixedPart(const SysReceivedMessage& message, std::size_t size, bool complex) {
    return message.bytes.size() >= sizeof(SysMessageHeader) && message.fixedSize() == size &&
           message.bytes.size() >= size && bool(message.header().bits & SysMsgBitsComplex) == complex;
}

SysKernReturn serveDataResult(const SysReceivedMessage& message, LDReplyServerHandlers& handlers) {
    if (!hasFixedPart(message, DataResultSize, true) || load32(message, 24) != 1)
        return LDMigBadArguments;
    std::uint32_t address = load32(message, 28);
    std::uint32_t size = load32(message, 32);
    if (message.bytes[39] != SysMsgOOLDescriptor || size != load32(message, 56))
        return LDMigTypeError;
    auto bytes = message.outOfLine(address, size);
    if (!bytes)
        return LDMigTypeError;
    std::optional<SysData> data;
    if (size > 0)
        data = SysData(bytes->data(), bytes->size());
    return handlers.receiveDataResult(message.header().localPort, load64(message, 48), std::move(data));
}

SysKernReturn serveCancel(const SysReceivedMessage& message, LDReplyServerHandlers& handlers) {
    if (!hasFixedPart(message, CancelSize, false))
        return LDMigBadArguments;
    return handlers.receiveCancel(message.header().localPort, load64(message, 32));
}

SysKernReturn serveShowNetworkIndicator(const SysReceivedMessage& message, LDReplyServerHandlers& handlers) {
    if (!hasFixedPart(message, ShowNetworkIndicatorSize, false))
        return LDMigBadArguments;
    return handlers.receiveShowNetworkIndicator(message.header().localPort, load64(message, 32),
                                                static_cast<std::int32_t>(load32(message, 40)));
}

// In id order, from LDMessageDataResult.
constexpr LDReplyRoutine routines[] = {serveDataResult, serveCancel, serveShowNetworkIndicator};

} // namespace

LDReplyRoutine LudoraClient_server_routine(const SysMessageHeader& header) {
    std::int64_t index = std::int64_t(header.id) - LDMessageDataResult;
    if (index < 0 || index >= std::int64_t(std::size(routines)))
        return nullptr;
    return routines[index];
}

bool LudoraClient_server(const SysReceivedMessage& message, std::vector<std::uint8_t>& answer,
                         LDReplyServerHandlers& handlers) {
    answer.assign(LDReplyServerLargestAnswer, 0);
    if (message.bytes.size() < sizeof(SysMessageHeader)) {
        SysPortStore32(answer, 4, LDReplyServerLargestAnswer);
        SysPortStore32(answer, 32, static_cast<std::uint32_t>(LDMigBadId));
        return false;
    }
    const SysMessageHeader& header = message.header();
    SysPortStore32(answer, 0, header.bits & 0xFF);
    SysPortStore32(answer, 4, LDReplyServerLargestAnswer);
    SysPortStore32(answer, 8, header.remotePort);
    SysPortStore32(answer, 12, SysPortNull);
    SysPortStore32(answer, 20, static_cast<std::uint32_t>(header.id + 100));
    std::memcpy(answer.data() + 24, SysNDRStandard.bytes, sizeof SysNDRStandard);
    LDReplyRoutine routine = LudoraClient_server_routine(header);
    if (!routine) {
        SysPortStore32(answer, 32, static_cast<std::uint32_t>(LDMigBadId));
        return false;
    }
    SysPortStore32(answer, 32, static_cast<std::uint32_t>(routine(message, handlers)));
    return true;
}

} // namespace ludora
