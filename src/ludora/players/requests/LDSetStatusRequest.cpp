#include "ludora/players/requests/LDSetStatusRequest.h"

#include "ludora/core/LDErrors.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

void LDSetStatusRequest::send() {
    if (SysQueue::isMainThread() && LDLocalPlayer::localPlayer()->isUnderage()) {
        auto keep = self<LDSetStatusRequest>();
        SysQueue::main()->async([keep] {
            keep->handleResponseFromServer(
                keep->responseWithError(userErrorForCodeUnderlyingError(LDErrorCode::Underage)));
        });
        return;
    }
    LDDataRequest::send(); // off the main thread it comes back here from the main queue
}

} // namespace ludora
