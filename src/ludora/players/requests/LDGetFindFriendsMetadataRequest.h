#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

inline constexpr const char* LDBagKeyGetFindFriendsMetadata = "ld-find-friends-meta";

/// Loads the texts of the friend finder; the answer fills the fields below.
class LDGetFindFriendsMetadataRequest : public LDDataRequest {
public:
    std::optional<std::string> buttonUsageHelp;
    std::optional<std::string> buttonTitle;
    std::optional<std::string> sectionTitle;
    bool friendFinderVisible = false;

    std::string key() const override { return LDBagKeyGetFindFriendsMetadata; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
