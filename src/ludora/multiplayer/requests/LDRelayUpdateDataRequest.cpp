/*
 * Logs an answer without an error, its secrets hidden, then hands every answer, a null one
 * included, to the base handler.
 */
#include "ludora/multiplayer/requests/LDRelayUpdateDataRequest.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"

namespace ludora {

void LDRelayUpdateDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response && !response->error)
        LD_LOG(LDLogBitMatch, "relay-update response: %@", LDDescriptionHidingSecrets(response->result));
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
