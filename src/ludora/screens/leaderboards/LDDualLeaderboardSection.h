#pragma once

#include "ludora/screens/leaderboards/LDLeaderboardSection.h"

namespace ludora {

/// Friends and everybody side by side, in two columns.
class LDDualLeaderboardSection : public LDLeaderboardSection {
public:
    using LDLeaderboardSection::LDLeaderboardSection;
    void prepareLeaderboards() override;
    int numberOfContentColumnsInTableView(const Ref<LDTableView>& table) override;
};

} // namespace ludora
