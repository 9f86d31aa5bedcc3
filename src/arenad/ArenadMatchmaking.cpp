/*
 * Holds a match request open until the service answers with something other than "waiting". Each
 * round waits for a wake-up of the search or for the service's ask-again time, then asks once more
 * with a freshly made caller. Wake-ups come from the push thread through one shared, locked set of
 * search identifiers. When the client's stop signal has ended, the search is cancelled at the
 * service and the request is answered with a Cancelled error.
 */
#include "ArenadMatchmaking.h"

#include "ArenadDevice.h"
#include "ArenadValues.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysLog.h"

#include <algorithm>

namespace ludora::arenad {

namespace {

// How often a waiting search looks whether its process is still there.
constexpr auto StopCheck = std::chrono::milliseconds(200);
constexpr double ShortestAskAgain = 0.2;
constexpr double LongestAskAgain = 10;

// Turns the service's seconds into milliseconds within the two limits: 2.5 gives 2500, 0.05 is
// raised to 200, and a missing or non-numeric value gives 10000.
std::chrono::milliseconds askAgainIn(const SysDictionary& reply) {
    const SysValue* seconds = ArenadMember(reply, "ask-again");
    double wait = seconds && seconds->isNumber() ? seconds->doubleValue() : LongestAskAgain;
    wait = std::clamp(wait, ShortestAskAgain, LongestAskAgain);
    return std::chrono::milliseconds(static_cast<std::int64_t>(wait * 1000));
}

Ref<LDResponse> cancelled() {
    SysDictionary info{{SysLocalizedFailureReasonErrorKey, SysValue("the search has ended")}};
    return LDResponse::responseWithError(
        SysError::make(LDErrorDomain, static_cast<std::int64_t>(LDErrorCode::Cancelled), std::move(info)));
}

} // namespace

ArenadMatchWaits& ArenadMatchWaits::shared() {
    static auto* waits = new ArenadMatchWaits;
    return *waits;
}

// The identifier stays in the set until a wait takes it, so a wake-up that comes before the wait
// begins is not lost. All waiters share one condition variable, hence notify_all; each checks for
// its own search.
void ArenadMatchWaits::wake(const std::string& searchID) {
    std::lock_guard guard(_lock);
    _ready.insert(searchID);
    _woken.notify_all();
}

// Sleeps in slices of at most 200 ms, because the stop signal does not notify _woken. A duration
// of 500 ms is cut at about 200, 400 and 500, with the signal checked after each slice.
bool ArenadMatchWaits::wait(const std::string& searchID, std::chrono::milliseconds duration, ArenadStopSignal& stop) {
    auto until = std::chrono::steady_clock::now() + duration;
    for (;;) {
        {
            std::unique_lock guard(_lock);
            auto slice = std::min(until, std::chrono::steady_clock::now() + StopCheck);
            if (_woken.wait_until(guard, slice, [&] { return _ready.count(searchID) > 0; })) {
                _ready.erase(searchID);
                return true;
            }
        }
        if (!stop.waitFor(std::chrono::milliseconds(0)) || std::chrono::steady_clock::now() >= until)
            return false;
    }
}

Ref<LDResponse> ArenadRequestMatch(const SysDictionary& header, const std::optional<SysValue>& body,
                                   const ArenadClient& client, const ArenadDispatch::Sent& sent) {
    ArenadDevice& device = ArenadDevice::shared();
    ArenadForwarded forwarded =
        ArenadForward(device.link(), "ld-request-match", header, body, device.callerFor(client));
    if (sent)
        sent();
    for (;;) {
        const SysValue* waiting = ArenadMember(forwarded.reply, "waiting");
        if (forwarded.answer->error || !waiting || !waiting->string())
            return forwarded.answer;
        std::string searchID = *waiting->string();
        // The result is ignored on purpose: woken or timed out, the next step is the same, and
        // only the stop signal checked below changes it.
        ArenadMatchWaits::shared().wait(searchID, askAgainIn(forwarded.reply), *client.stopSignal);
        // The token of a device that signed out meanwhile is gone with it: the caller then learns of the failure.
        ArenadCaller caller = device.callerFor(client);
        if (!client.stopSignal->waitFor(std::chrono::milliseconds(0))) {
            // The process that searched has gone: nobody takes the match.
            ArenadForward(device.link(), "ld-cancel-match", header, SysValue(SysDictionary{{"rid", searchID}}), caller);
            return cancelled();
        }
        forwarded =
            ArenadForward(device.link(), "ld-await-match", header, SysValue(SysDictionary{{"rid", searchID}}), caller);
    }
}

} // namespace ludora::arenad
