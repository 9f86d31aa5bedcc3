/*
 * Logs an answer without an error, its secrets hidden, then passes on every answer, a null one
 * included, to the base handler.
 */
#include "ludora/multiplayer/requests/LDRelayCancelDataRequest.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"

namespace ludora {

void LDRelayCancelDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response && !response->error)
        LD_LOG(LDLogBitMatch, "relay-cancel response: %@", LDDescriptionHidingSecrets(response->result));
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
