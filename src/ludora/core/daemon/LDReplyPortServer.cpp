#include "ludora/core/daemon/LDReplyPortServer.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/LDNetworkActivityManager.h"
#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

void LDReplyPortServer::serve(const SysReceivedMessage& message) {
    if (message.bytes.size() < sizeof(SysMessageHeader))
        return;
    std::vector<std::uint8_t> answer;
    LudoraClient_server(message, answer, *this);
    // Received form: the remote port is where an answer goes; arenad's one-way messages name none.
    if (message.header().remotePort != SysPortNull && answer.size() >= sizeof(SysMessageHeader))
        SysPortSend(answer);
}

SysKernReturn LDReplyPortServer::receiveDataResult(SysPortName, std::uint64_t context, std::optional<SysData> data) {
    if (context != _context) {
        LD_LOG(LDLogBitDaemon, "dropping an answer for another request");
        return LDMigTypeError;
    }
    _request->deliver(_request->demarshalResponseData(data), _round);
    return SysKernSuccess;
}

SysKernReturn LDReplyPortServer::receiveCancel(SysPortName, std::uint64_t context) {
    if (context != _context) {
        LD_LOG(LDLogBitDaemon, "dropping a cancel for another request");
        return LDMigTypeError;
    }
    // A cancel that was on its way when the request ended and was sent again belongs to the old send.
    if (_request->currentRound() != _round)
        return LDMigTypeError;
    _request->wasCancelledByServer();
    return SysKernSuccess;
}

SysKernReturn LDReplyPortServer::receiveShowNetworkIndicator(SysPortName, std::uint64_t, std::int32_t show) {
    auto manager = LDNetworkActivityManager::sharedManager();
    if (show != 0)
        manager->beginNetworkActivity();
    else
        manager->endNetworkActivity();
    return SysKernSuccess;
}

} // namespace ludora
