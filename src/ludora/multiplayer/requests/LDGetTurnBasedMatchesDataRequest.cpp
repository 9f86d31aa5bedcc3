#include "ludora/multiplayer/requests/LDGetTurnBasedMatchesDataRequest.h"

namespace ludora {

std::vector<Ref<LDTurnBasedMatchInternal>>
LDGetTurnBasedMatchesDataRequest::recordsOf(const Ref<LDResponse>& response) {
    std::vector<Ref<LDTurnBasedMatchInternal>> records;
    if (!response)
        return records;
    if (const SysArray* items = response->result.array())
        for (const SysValue& item : *items)
            if (auto record = item.object<LDTurnBasedMatchInternal>())
                records.push_back(std::move(record));
    return records;
}

void LDGetTurnBasedMatchesDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    matches.clear();
    for (auto& record : recordsOf(response))
        matches.push_back(make<LDTurnBasedMatch>(std::move(record)));
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
