#pragma once

#include "ludora/controls/LDRibbonSegmentedControlDelegate.h"
#include "ludora/host/ui/SysAction.h"
#include "ludora/players/LDLeaderboardQuery.h"
#include "ludora/tables/LDTableSection.h"

namespace ludora {

class LDRibbonSegmentedControl;

/// Sent up the responder chain from the scope ribbon with the scope tapped; the leaderboard table
/// controller answers it.
inline const SysAction<LDLeaderboardTimeScope> setLeaderboardTimeScope{"setTimeScope:"};

/// The section of the leaderboard table that shows only its header: the time-scope ribbon across the
/// table. Its one row has no height.
class LDLeaderboardControlSection : public SysObject, public LDTableSection, public LDRibbonSegmentedControlDelegate {
public:
    static constexpr const char* reuseIdentifier = "LDLeaderboardTimeScopeSelectorSection";

    LDLeaderboardControlSection();
    void didConstruct() override;

    const Ref<LDRibbonSegmentedControl>& timeScopeSegmentedControl() const { return _timeScopeSegmentedControl; }
    void setTimeScopeSegmentedControl(Ref<LDRibbonSegmentedControl> control);
    const Ref<SysView>& controlContainer() const { return _controlContainer; }
    void setControlContainer(Ref<SysView> container) { _controlContainer = std::move(container); }

    /// The ribbon's selected segment; setting it tells no one.
    LDLeaderboardTimeScope timeScope() const;
    void setTimeScope(LDLeaderboardTimeScope scope);

    /// The ribbon's container, the ribbon laid across the table within its side insets.
    Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>& table) override;
    double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) override;
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return reuseIdentifier; }
    /// An empty background and no contents.
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;
    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return 1; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 0; }

    /// Sends the tapped scope up the chain. The section and the ribbon stay alive while it is handled,
    /// even when the handler replaces the data source that holds them.
    void ribbonSegmentedControlChanged(const Ref<LDRibbonSegmentedControl>& control) override;

private:
    Ref<LDRibbonSegmentedControl> _timeScopeSegmentedControl;
    Ref<SysView> _controlContainer;
};

} // namespace ludora
