#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/players/LDGame.h"

namespace ludora {

/// The local player's progress on one achievement, sent with the time of sending.
class LDSubmitAchievementDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-submit-achievement"; }
    /// Empty without an identifier.
    std::optional<SysDictionary> request() const override;

    Ref<LDGame> game; // kept with the request, not sent
    std::optional<std::string> achievementID;
    std::int32_t percentComplete = 0;
    bool isHidden = false;
    std::optional<SysDate> date; // kept with the request, not sent
};

} // namespace ludora
