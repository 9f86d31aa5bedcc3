// The table's layout: which rows are on screen, their cells, and the section header and footer views.

#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"

#include <algorithm>

namespace ludora {

namespace {

// Marks the view and everything below it for drawing, since marking a parent alone need not redraw
// its children.
void repaintTree(SysView& view) {
    view.setNeedsDisplay();
    for (const Ref<SysView>& child : view.subviews())
        repaintTree(*child);
}

/// Sets a frame as part of a running update animation, or at once.
void place(SysView& view, const DwRect& frame, bool animated) {
    if (animated)
        view.setFrame(frame);
    else
        SysView::performWithoutAnimation([&] { view.setFrame(frame); });
}

} // namespace

void SysTableView::layoutSubviews() {
    // Data source and delegate calls made further down may drop the last outside reference to the
    // table; this one keeps it alive until the pass ends.
    Ref<SysView> keep = self<SysView>();
    // The sections must be read first, because the content size and the row rectangles used below
    // are worked out from them.
    ensureLoaded();
    updateContentSize();
    if (_tableHeaderView) {
        DwRect f = _tableHeaderView->frame();
        // The header keeps its own y and height; only its width follows the table.
        place(*_tableHeaderView, {0, f.origin.y, bounds().size.width, f.size.height}, _animatingLayout);
    }
    _updateBackgroundViewPosition();
    tile();
}

// Brings the shown cells and section views in line with the current bounds. Rows that left are
// recycled before new rows are asked for, and a row that stays keeps its cell, which is only
// moved.
void SysTableView::tile() {
    std::vector<SysIndexPath> wanted = indexPathsForVisibleRows();
    for (auto it = _visibleCells.begin(); it != _visibleCells.end();) {
        // The binary search relies on the wanted paths being in ascending order.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        // Holds the cell across the erase, which drops the map's reference to it.
        Ref<SysTableViewCell> cell = it->second;
        it = _visibleCells.erase(it);
        recycle(cell, false);
    }
    for (const SysIndexPath& path : wanted)
        if (rowExists(path))
            showCell(path, rectForRowAtIndexPath(path));

    DwRect b = bounds();
    double top = b.origin.y, bottom = b.origin.y + b.size.height;
    for (std::size_t s = 0; s < _sections.size(); ++s) {
        DwRect header = rectForHeaderInSection(s), footer = rectForFooterInSection(s);
        auto onScreen = [&](const DwRect& r) {
            // A rectangle that only touches an edge is off screen: with bounds from 0 to 480, a
            // header starting at 480 is not shown. One of zero height is never shown.
            return r.size.height > 0 && r.maxY() > top && r.minY() < bottom;
        };
        for (auto [shown, rect, isHeader] :
             {std::tuple{&_visibleHeaders, header, true}, std::tuple{&_visibleFooters, footer, false}}) {
            if (onScreen(rect)) {
                showSupplementary(*shown, s, rect, isHeader);
            } else if (auto found = shown->find(s); found != shown->end()) {
                Ref<SysView> view = found->second;
                shown->erase(found);
                // The view may have been put into another parent meanwhile; it is taken out only
                // if it is still in this table.
                if (view->superview().get() == this)
                    view->removeFromSuperview();
            }
        }
    }
    // Views of sections that no longer exist.
    for (auto* shown : {&_visibleHeaders, &_visibleFooters})
        while (!shown->empty() && shown->rbegin()->first >= _sections.size()) {
            Ref<SysView> view = shown->rbegin()->second;
            shown->erase(std::prev(shown->end()));
            if (view->superview().get() == this)
                view->removeFromSuperview();
        }
}

void SysTableView::showCell(const SysIndexPath& path, const DwRect& frame) {
    // A row already showing is only moved; its data source is not asked again.
    if (auto found = _visibleCells.find(path); found != _visibleCells.end()) {
        place(*found->second, frame, _animatingLayout);
        return;
    }
    Ref<SysTableViewDataSource> source = dataSource();
    if (!source)
        return;
    Ref<SysTableView> table = me();
    Ref<SysTableViewCell> cell = source->tableViewCellForRowAtIndexPath(table, path);
    if (!cell || !rowExists(path))
        return; // a row the data source has no cell for stays empty
    // Its source may have set what it shows without asking for a redraw: draw all of it again.
    repaintTree(*cell);
    // A cell handed out for a second row moves to it, and one kept by its source leaves the pool.
    for (auto it = _visibleCells.begin(); it != _visibleCells.end(); ++it)
        if (it->second == cell) {
            _visibleCells.erase(it);
            break;
        }
    // If the pool still held this cell, it could be handed out for another row while it is on
    // screen.
    if (auto pool = _reusePool.find(cell->reuseIdentifier()); pool != _reusePool.end())
        std::erase(pool->second, cell);

    bool fadeIn = _animatingLayout && _fadeUpdates;
    // A reused cell still has the frame of its former row. Setting it without animation keeps it
    // from sliding across the table, and the alpha of 0 is the starting point for the fade set off
    // at the end.
    performWithoutAnimation([&] {
        cell->setFrame(frame);
        cell->setAlpha(fadeIn ? 0 : 1);
    });
    cell->_table = weakSelf<SysTableView>();
    bool grouped = _style == SysTableViewStyle::grouped;
    cell->_setTableLook(grouped, _separatorStyle != SysTableViewSeparatorStyle::none);
    if (grouped)
        cell->setSectionLocationAnimated(SysTableViewCellSectionLocation(sectionLocationFor(path)), false);
    // An empty optional equals no path, so with nothing selected or pressed these two calls clear
    // what a reused cell may still carry from its former row.
    cell->setSelectedAnimated(_selected == path, false);
    cell->setHighlightedAnimated(_pressed == path, false);
    // Entered before the delegate is called, so the table already knows the cell by its row at
    // that time.
    _visibleCells[path] = cell;
    if (Ref<SysTableViewDelegate> d = delegate())
        d->tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    if (cell->superview().get() != this) {
        // Above the background view, below the header views.
        std::size_t index = 0;
        const auto& children = subviews();
        // With the background view at index 0 the cell goes in at 1; without one it goes in at 0,
        // behind the other subviews.
        if (_backgroundView)
            if (auto at = std::find(children.begin(), children.end(), _backgroundView); at != children.end())
                index = std::size_t(at - children.begin()) + 1;
        insertSubviewAtIndex(cell, index);
    }
    if (fadeIn)
        cell->setAlpha(1);
}

void SysTableView::showSupplementary(std::map<std::size_t, Ref<SysView>>& shown, std::size_t section,
                                     const DwRect& frame, bool header) {
    if (auto found = shown.find(section); found != shown.end()) {
        place(*found->second, frame, _animatingLayout);
        return;
    }
    Ref<SysTableViewDelegate> d = delegate();
    if (!d)
        return;
    Ref<SysTableView> table = me();
    Ref<SysView> view = header ? d->tableViewViewForHeaderInSection(table, section)
                               : d->tableViewViewForFooterInSection(table, section);
    if (!view)
        return; // a gap
    // A view the delegate returns for a second section moves there, and its entry for the former
    // section is dropped so that one view never has two places.
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (it->second == view) {
            shown.erase(it);
            break;
        }
    performWithoutAnimation([&] { view->setFrame(frame); });
    shown[section] = view;
    if (view->superview().get() != this)
        addSubview(view);
}

} // namespace ludora
