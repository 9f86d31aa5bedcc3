#pragma once

#include "ludora/screens/leaderboards/LDLeaderboardSection.h"

namespace ludora {

/// The local player's friends, in one column.
class LDFriendLeaderboardSection : public LDLeaderboardSection {
public:
    using LDLeaderboardSection::LDLeaderboardSection;
    void prepareLeaderboards() override;
};

} // namespace ludora
