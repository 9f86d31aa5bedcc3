#pragma once

#include "ludora/tables/LDTableSectionHeaderBackgroundButton.h"

namespace ludora {

class LDGame;
class LDGameDetailHeaderView;

/// One row on the glowing header background that shows a game's detail header: its name, a subtitle and
/// the player's rating stars. The section keeps a single header view and hands it to whichever cell shows
/// the row; the row itself is never selected.
class LDGameDetailHeaderSection : public LDTableSectionHeaderBackgroundButton {
public:
    LDGameDetailHeaderSection();

    static constexpr const char* reuseIdentifier = "LDGameDetailHeader";

    const Ref<LDGame>& game() const { return _game; }
    void setGame(Ref<LDGame> game) { _game = std::move(game); }
    /// Made on first use and kept.
    const Ref<LDGameDetailHeaderView>& headerView();
    void setHeaderView(Ref<LDGameDetailHeaderView> view) { _headerView = std::move(view); }

    bool allowsSelection() const override { return false; }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return reuseIdentifier; }
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return 12.0; }
    double sectionFooterHeightInTableView(const Ref<LDTableView>&) override { return 2.0; }
    /// None for games built against the newer hosts; older ones get an empty view over the header space.
    Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>& table) override;
    std::optional<SysIndexPath> tableViewWillSelectIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override {
        return std::nullopt;
    }
    /// The section's header view, showing the section's game; whatever the cell held before is dropped.
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;

private:
    Ref<LDGame> _game;
    Ref<LDGameDetailHeaderView> _headerView;
};

} // namespace ludora
