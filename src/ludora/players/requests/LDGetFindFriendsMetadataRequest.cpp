#include "ludora/players/requests/LDGetFindFriendsMetadataRequest.h"

namespace ludora {

namespace {

std::optional<std::string> textOf(const SysDictionary& result, const char* key) {
    auto found = result.find(key);
    if (found == result.end() || !found->second.string())
        return std::nullopt;
    return *found->second.string();
}

} // namespace

void LDGetFindFriendsMetadataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (const SysDictionary* result = response ? response->result.dictionary() : nullptr) {
        buttonTitle = textOf(*result, "button-title");
        buttonUsageHelp = textOf(*result, "button-usage-help");
        auto visible = result->find("friend-finder-visible");
        friendFinderVisible =
            visible != result->end() && visible->second.isNumber() && visible->second.int64Value() == 1;
        sectionTitle = textOf(*result, "section-title");
    }
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
