/*
 * Sleeps on the calling thread before it builds the answer, so that thread does nothing else
 * meanwhile.
 */
#include "ArenadDelayedEcho.h"

#include "ludora/core/LDErrors.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace ludora::arenad {

Ref<LDResponse> delayedEcho(const SysDictionary&, const std::optional<SysValue>& body, const ArenadClient&) {
    const SysValue* delay = body ? (*body)["delay"] : nullptr;
    // A delay of 45 becomes 30, and -1 or a missing one becomes 0, which skips the sleep.
    double seconds = delay ? std::clamp(delay->doubleValue(), 0.0, 30.0) : 0.0;
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    auto answer = LDResponse::response();
    if (body)
        answer->result = *body;
    // A non-zero code sets the error beside the result, which stays.
    if (const SysValue* code = body ? (*body)["error-code"] : nullptr; code && code->int64Value() != 0)
        answer->error = SysError::make(LDErrorDomain, code->int64Value());
    return answer;
}

} // namespace ludora::arenad
