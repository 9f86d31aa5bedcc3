#pragma once

// The messages between the library and arenad: the send stubs that the request
// layer and the entry points for system components call, and the reply server
// that takes arenad's answers on a request's reply port.

#include "ludora/host/ports/SysPort.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

// Result codes of the generated stubs and of the reply server.
/// A reply or message of the wrong size, shape or type.
inline constexpr SysKernReturn LDMigTypeError = -300;
/// A reply whose id is not the one the call waits for.
inline constexpr SysKernReturn LDMigReplyMismatch = -301;
/// An incoming message id that the reply server does not serve.
inline constexpr SysKernReturn LDMigBadId = -303;
/// An incoming message of the wrong size or complex bit.
inline constexpr SysKernReturn LDMigBadArguments = -304;
/// The daemon went away before it answered a synchronous call.
inline constexpr SysKernReturn LDMigServerDied = -308;

// Message ids.
inline constexpr std::int32_t LDMessageRendezvous = 67000; // on the service port
inline constexpr std::int32_t LDMessageTerminate = 67001;  // on the service port
inline constexpr std::int32_t LDMessageDataRequest = 66000;
inline constexpr std::int32_t LDMessageHasAuthenticatedAccount = 66001;
inline constexpr std::int32_t LDMessageGetAccountName = 66002;
inline constexpr std::int32_t LDMessageGetAuthenticatedPlayerID = 66003;
inline constexpr std::int32_t LDMessageUpdateNotifications = 66004;
inline constexpr std::int32_t LDMessageBulletinResponse = 66005;
inline constexpr std::int32_t LDMessageDataResult = 67000;           // on a reply port
inline constexpr std::int32_t LDMessageCancel = 67001;               // on a reply port
inline constexpr std::int32_t LDMessageShowNetworkIndicator = 67002; // on a reply port
inline constexpr std::size_t LDReplyServerLargestMessage = 60;
inline constexpr std::size_t LDReplyServerLargestAnswer = 36;

SysKernReturn LDSendRendezvous(SysPortName servicePort, SysPortName* requestPort);
SysKernReturn LDSendTerminate(SysPortName servicePort);
SysKernReturn LDSendDataRequest(SysPortName requestPort, SysPortName replyPort, std::uint64_t context,
                                const SysData& header, const SysData& body);
SysKernReturn LDSendHasAuthenticatedAccount(SysPortName requestPort, std::int32_t* hasAccount);
/// `text` receives at most 1023 characters and a terminating zero.
SysKernReturn LDSendGetAccountName(SysPortName requestPort, char (&text)[1024]);
SysKernReturn LDSendGetAuthenticatedPlayerID(SysPortName requestPort, char (&text)[1024]);
/// The text that `send` (one of the two above) gets from `requestPort`; none when it is empty, as a failed call
/// leaves it.
std::optional<std::string> LDDaemonTextAnswer(SysKernReturn (*send)(SysPortName, char (&)[1024]),
                                              SysPortName requestPort);
SysKernReturn LDSendUpdateNotifications(SysPortName requestPort);
SysKernReturn LDSendBulletinResponse(SysPortName requestPort, const SysData& bytes);

/// What the reply server calls for the messages on one reply port. Each returns
/// the code that goes into the answer (0 when handled).
class LDReplyServerHandlers {
public:
    virtual ~LDReplyServerHandlers() = default;
    /// `data` is nothing when the answer's length is 0.
    virtual SysKernReturn receiveDataResult(SysPortName port, std::uint64_t context, std::optional<SysData> data) = 0;
    virtual SysKernReturn receiveCancel(SysPortName port, std::uint64_t context) = 0;
    virtual SysKernReturn receiveShowNetworkIndicator(SysPortName port, std::uint64_t context, std::int32_t show) = 0;
};

using LDReplyRoutine = SysKernReturn (*)(const SysReceivedMessage& message, LDReplyServerHandlers& handlers);

/// The checking routine for a message id of the reply server, or none for an id outside 67000 to 67002.
LDReplyRoutine LudoraClient_server_routine(const SysMessageHeader& header);

/// Serves one message of a reply port: checks it, calls the handler and fills
/// `answer` (36 bytes) with the return code. Answers whether the message was
/// handled. The caller sends `answer` when the message named a reply port.
bool LudoraClient_server(const SysReceivedMessage& message, std::vector<std::uint8_t>& answer,
                         LDReplyServerHandlers& handlers);

} // namespace ludora
