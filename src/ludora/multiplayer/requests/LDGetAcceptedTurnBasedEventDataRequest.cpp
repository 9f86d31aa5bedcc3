#include "ludora/multiplayer/requests/LDGetAcceptedTurnBasedEventDataRequest.h"

namespace ludora {

void LDGetAcceptedTurnBasedEventDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response)
        if (const SysDictionary* event = response->result.dictionary()) {
            SysValue all(*event);
            if (const SysValue* identifier = all["match-id"]; identifier && identifier->string())
                matchID = *identifier->string();
            if (const SysValue* kind = all["command"]; kind && kind->isNumber())
                command = kind->int64Value();
        }
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
