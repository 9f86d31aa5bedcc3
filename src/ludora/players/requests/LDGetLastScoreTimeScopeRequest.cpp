#include "ludora/players/requests/LDGetLastScoreTimeScopeRequest.h"

#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDGetLastScoreTimeScopeRequest::request() const {
    SysDictionary body{{"game", LDDescriptorOfGameOrCurrent(game)}};
    LDAddPlayerIdentifier(body, "player-id", player);
    return body;
}

void LDGetLastScoreTimeScopeRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    const SysValue* scope = response ? response->result["time-scope"] : nullptr;
    _timeScope = scope && scope->isNumber() ? static_cast<std::uint32_t>(scope->uint64Value()) : 1;
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
