/*
 * Lends one lazily made view to the cell that shows the game's row, and hands it the game stored
 * by setGame only when a cell is prepared, so a new game shows up no sooner than that.
 */
#include "ludora/tables/LDGameDetailHeaderSection.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/players/LDGame.h"
#include "ludora/tables/LDTableViewCell.h"

namespace ludora {

namespace {

/// From this host version on the host leaves the header space of a section without a view empty.
constexpr int headerViewlessHostVersion = 12;

// Two missing games count as the same and a missing one never equals a present one, so isEqual
// runs only when both exist.
bool sameGame(const Ref<LDGame>& a, const Ref<LDGame>& b) {
    if (!a || !b)
        return a == b;
    return a->isEqual(*b);
}

} // namespace

LDGameDetailHeaderSection::LDGameDetailHeaderSection() {
    setContentViewClass(ContentsClass::of<LDGameDetailHeaderView>("LDGameDetailHeaderView"));
}

const Ref<LDGameDetailHeaderView>& LDGameDetailHeaderSection::headerView() {
    if (!_headerView)
        _headerView = make<LDGameDetailHeaderView>();
    return _headerView;
}

Ref<SysView> LDGameDetailHeaderSection::sectionHeaderViewInTableView(const Ref<LDTableView>& table) {
    if (SysDeviceFacts::current().isLinkedOnOrAfter(headerViewlessHostVersion))
        return nullptr;
    // The height is a fixed 12 in this class, so older hosts get the empty view unless a subclass
    // overrides the height.
    if (sectionHeaderHeightInTableView(table) > 0)
        return make<SysView>(DwRect{});
    return nullptr;
}

Ref<SysView> LDGameDetailHeaderSection::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&,
                                                                                   const Ref<SysView>&,
                                                                                   const Ref<LDTableViewCell>& cell,
                                                                                   const SysIndexPath&) {
    if (cell)
        cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    const Ref<LDGameDetailHeaderView>& view = headerView();
    // An equal game is not set again, which spares the view a repeated setGame each time the row
    // is prepared.
    if (!sameGame(view->game(), _game))
        view->setGame(_game);
    return view;
}

} // namespace ludora
