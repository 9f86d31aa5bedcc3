#pragma once

#include "ludora/screens/leaderboards/LDLeaderboardSection.h"

namespace ludora {

/// Everybody, in one column.
class LDGlobalLeaderboardSection : public LDLeaderboardSection {
public:
    using LDLeaderboardSection::LDLeaderboardSection;
    void prepareLeaderboards() override;
};

} // namespace ludora
