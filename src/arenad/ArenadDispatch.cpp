#include "ArenadDispatch.h"

#include "ArenadCodec.h"
#include "ArenadEcho.h"
#include "ArenadStoreBag.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysLog.h"

#include <cstdlib>

namespace ludora::arenad {

namespace {

Ref<LDResponse> failure(LDErrorCode code, std::string reason) {
    SysDictionary info{{SysLocalizedFailureReasonErrorKey, SysValue(std::move(reason))}};
    return LDResponse::responseWithError(
        SysError::make(LDErrorDomain, static_cast<std::int64_t>(code), std::move(info)));
}

} // namespace

const ArenadDispatch& ArenadDispatch::shared() {
    static auto* dispatch = new ArenadDispatch;
    return *dispatch;
}

ArenadDispatch::ArenadDispatch() {
    _handlers.emplace("LDGetStoreBagValuesRequest", storeBagValues);
    // The echo serves no game; a daemon answers it only when started for diagnosis.
    if (const char* diagnostics = std::getenv("LUDORA_ARENAD_DIAGNOSTICS"); diagnostics && *diagnostics == '1')
        _handlers.emplace("LDDelayedEchoRequest", delayedEcho);
}

SysData ArenadDispatch::answer(const SysData& headerBytes, const SysData& bodyBytes, const ArenadClient& client) const {
    Ref<LDResponse> answer;
    auto header = readRequestHeader(headerBytes);
    const std::string* key = nullptr;
    if (header)
        if (auto found = header->find("header-key"); found != header->end())
            key = found->second.string();
    if (!key) {
        answer = failure(LDErrorCode::InvalidParameter, "unreadable request header");
    } else if (auto handler = _handlers.find(*key); handler == _handlers.end()) {
        SysLog::write("arenad: unknown request " + *key);
        answer = failure(LDErrorCode::Unknown, "unknown request " + *key);
    } else {
        answer = handler->second(*header, readRequestBody(bodyBytes), client);
    }
    if (!answer)
        answer = failure(LDErrorCode::Unknown, "no answer");
    return archiveAnswer(answer);
}

} // namespace ludora::arenad
