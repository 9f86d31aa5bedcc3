#include "ludora/players/requests/LDSignOutPlayerRequest.h"

#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

void LDSignOutPlayerRequest::send() {
    if (!SysQueue::isMainThread()) {
        auto keep = self<LDSignOutPlayerRequest>();
        SysQueue::main()->async([keep] { keep->send(); });
        return;
    }
    LDLocalPlayer::localPlayer()->reset();
    LDDataRequest::send();
}

} // namespace ludora
