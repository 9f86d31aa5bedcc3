#include "ludora/players/requests/LDUserCancelledAuthenticateRequest.h"

namespace ludora {

std::optional<SysDictionary> LDUserCancelledAuthenticateRequest::request() const {
    SysDictionary body;
    if (loginDisabled)
        body["disable"] = true;
    return body;
}

void LDUserCancelledAuthenticateRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    loginDisabled = response && response->result.boolValue();
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
