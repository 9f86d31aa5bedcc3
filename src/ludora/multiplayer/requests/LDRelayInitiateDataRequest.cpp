/*
 * Stores a dictionary result before the base handler runs, so that code reached from there can
 * read it; any other result leaves `initRelayResponse` as it was.
 */
#include "ludora/multiplayer/requests/LDRelayInitiateDataRequest.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"

namespace ludora {

void LDRelayInitiateDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response && response->result.dictionary()) {
        LD_LOG(LDLogBitMatch, "init-relay response: %@", LDDescriptionHidingSecrets(response->result));
        initRelayResponse = *response->result.dictionary();
    }
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
