#include "ludora/players/requests/LDSetStatusRequest.h"

#include "ludora/core/LDErrors.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

void LDSetStatusRequest::send() {
    auto keep = self<LDSetStatusRequest>();
    if (!SysQueue::isMainThread()) { // the underage test reads the local player, which lives on the main thread
        SysQueue::main()->async([keep] { keep->send(); });
        return;
    }
    if (LDLocalPlayer::localPlayer()->isUnderage()) {
        SysQueue::main()->async([keep] {
            keep->handleResponseFromServer(
                keep->responseWithError(userErrorForCodeUnderlyingError(LDErrorCode::Underage)));
        });
        return;
    }
    LDDataRequest::send();
}

} // namespace ludora
