// The part of a request that runs in the background: its reply port and the
// message to arenad.

#include "ludora/core/daemon/LDDataRequest.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/daemon/LDReplyPortServer.h"
#include "ludora/core/records/LDAnswerClassRegistry.h"
#include "ludora/host/base/SysPropertyList.h"

#include <atomic>

namespace ludora {

namespace {

// Contexts name one round of one request; they are never reused in a process.
std::uint64_t nextContext() {
    static auto* counter = new std::atomic<std::uint64_t>(0);
    return counter->fetch_add(1) + 1;
}

SysData serialised(const std::optional<SysDictionary>& dictionary, SysPropertyList::Format format) {
    if (!dictionary)
        return {};
    // A dictionary that cannot be serialised goes as empty data.
    return SysPropertyList::dataFromValue(SysValue(*dictionary), format).value_or(SysData());
}

} // namespace

void LDDataRequest::performWork() {
    std::uint64_t round;
    std::optional<SysDictionary> header, body;
    {
        std::lock_guard guard(_lock);
        if (!_isExecuting || _isFinished || _replySource)
            return;
        round = _round;
        header = _sentHeader;
        body = _sentBody;
    }
    SysPortName replyPort = SysPortNull;
    if (SysKernReturn result = SysPortAllocateReceiveRight(&replyPort); result != SysKernSuccess)
        return failSend(result, round);

    std::uint64_t context = nextContext();
    auto server = std::make_shared<LDReplyPortServer>(self<LDDataRequest>(), context, round);
    // Set before the source is resumed, so before its first message.
    auto served = std::make_shared<const SysPortSource*>(nullptr);
    Ref<SysPortSource> source = SysPortSource::receive(
        replyPort, responseQueue(), [server, served](SysReceivedMessage& message) { server->serve(message, *served); });
    if (!source) {
        SysPortDestroyReceiveRight(replyPort);
        return failSend(SysKernResourceShortage, round);
    }
    *served = source.get();
    WeakRef<LDDataRequest> weak = self<LDDataRequest>();
    const SysPortSource* own = source.get();
    source->setCancelHandler([weak, own, replyPort] {
        SysPortDestroyReceiveRight(replyPort);
        if (auto request = weak.lock()) {
            std::lock_guard guard(request->_lock);
            if (request->_replySource.get() == own)
                request->_replySource = nullptr;
        }
    });
    bool wanted;
    {
        std::lock_guard guard(_lock);
        // Not when it ended, or was sent again, while the port was being made.
        wanted = _round == round && _isExecuting && !_isFinished && !_replySource;
        if (wanted)
            _replySource = source;
    }
    if (!wanted) {
        source->cancel();
        return;
    }
    source->resume();

    SysData headerBytes = serialised(header, SysPropertyList::Format::Binary);
    SysData bodyBytes = serialised(body, SysPropertyList::Format::XML);
    auto sendTo = [&](SysPortName port) {
        {
            // Noted before the message goes, so that the port's death finds the request however soon it comes.
            std::lock_guard guard(_lock);
            if (_round == round)
                _sentToPort = port;
        }
        return LDSendDataRequest(port, replyPort, context, headerBytes, bodyBytes);
    };
    SysPortName port = requestPort();
    SysKernReturn result = sendTo(port);
    if (result == SysMsgSendInvalidDest && port != SysPortNull) {
        // The port had died before the message left (its watch may not have run yet), so arenad never saw
        // the request: forget the port and meet arenad afresh, once.
        _forgetRequestPort(port);
        result = sendTo(requestPort());
    }
    if (result != SysKernSuccess)
        failSend(result, round);
}

void LDDataRequest::failSend(SysKernReturn code, std::uint64_t round) {
    LD_LOG(LDLogBitError, "FAILURE SENDING REQUEST (%d)", code);
    auto kernelError = SysError::make(SysKernelErrorDomain, code);
    deliver(responseWithError(userErrorForCodeUnderlyingError(LDErrorCode::Unknown, kernelError)), round);
}

Ref<LDResponse> LDDataRequest::demarshalResponseData(const std::optional<SysData>& data) {
    if (data && !data->empty()) {
        if (auto value = SysKeyedUnarchiver::unarchive(*data, LDAnswerClassRegistry()))
            if (auto answer = value->object<LDResponse>())
                return answer;
        LD_LOG(LDLogBitDaemon, "unreadable answer for %@", key());
    }
    // No answer at all is a failure, never a success without result.
    return responseWithError(userErrorForCodeUnderlyingError(LDErrorCode::Unknown));
}

} // namespace ludora
