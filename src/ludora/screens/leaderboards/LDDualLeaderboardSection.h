#pragma once

#include "ludora/screens/leaderboards/LDLeaderboardSection.h"

namespace ludora {

/// Friends and everybody side by side, in two columns.
class LDDualLeaderboardSection : public LDLeaderboardSection {
public:
    using LDLeaderboardSection::LDLeaderboardSection;
    void prepareLeaderboards() override;
    int numberOfContentColumnsInTableView(const Ref<LDTableView>& table) override;
    /// A column that shows only the local player's score leaves its contents empty.
    Ref<SysView> tableViewPrepareContentsForItemColumn(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                       const Ref<SysObject>& item, int column) override;
};

} // namespace ludora
