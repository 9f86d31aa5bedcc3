/*
 * Reads a delay and an error code from the body, treating missing or non-numeric ones as zero,
 * waits on the client's stop signal instead of sleeping, and then answers with the error or the
 * body itself.
 */
#include "ArenadEcho.h"

#include "ludora/core/LDErrors.h"

#include <algorithm>
#include <cmath>

namespace ludora::arenad {

Ref<LDResponse> delayedEcho(const SysDictionary& header, const std::optional<SysValue>& body,
                            const ArenadClient& client) {
    const SysDictionary* fields = body ? body->dictionary() : nullptr;
    double delay = 0;
    std::int64_t errorCode = 0;
    if (fields) {
        if (auto found = fields->find("delay"); found != fields->end() && found->second.isNumber())
            delay = found->second.doubleValue();
        if (auto found = fields->find("error-code"); found != fields->end() && found->second.isNumber())
            errorCode = found->second.int64Value();
    }
    // A NaN would come out of std::clamp unchanged and make the cast to long undefined, so it
    // counts as no delay, and so does infinity.
    if (!std::isfinite(delay))
        delay = 0;
    delay = std::clamp(delay, 0.0, ArenadEchoLongestDelay);
    // A client that leaves ends the wait; it gets no answer then.
    if (delay > 0 && !client.stopSignal->waitFor(std::chrono::milliseconds(static_cast<long>(delay * 1000))))
        return nullptr;
    if (errorCode != 0)
        return LDResponse::responseWithError(userErrorForCodeUnderlyingError(errorCode));
    auto answer = LDResponse::response();
    answer->result = body.value_or(SysValue());
    return answer;
}

} // namespace ludora::arenad
