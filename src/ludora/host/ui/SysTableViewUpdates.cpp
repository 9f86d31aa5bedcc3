// The table's batch updates, selection, taps and scrolling to rows.

#include "ludora/host/base/SysLog.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysTouch.h"

#include <algorithm>
#include <set>

namespace ludora {

namespace {

constexpr double updateSeconds = 0.3;

} // namespace

// Updates

void SysTableView::beginUpdates() {
    // Calls nest: changes are held back until the outermost endUpdates.
    ++_updateDepth;
}

void SysTableView::endUpdates() {
    // From depth 2 this only counts down to 1; from 1 it reaches 0 and applies. At depth 0 the
    // count is left alone, so it cannot wrap below zero, and whatever is waiting is applied.
    if (_updateDepth > 0 && --_updateDepth > 0)
        return;
    applyUpdates();
}

void SysTableView::addUpdate(Update::Kind kind, const std::vector<SysIndexPath>& paths,
                             SysTableViewRowAnimation animation) {
    for (const SysIndexPath& path : paths)
        _updates.push_back({kind, path});
    // One fading change is enough to animate the whole batch.
    if (animation == SysTableViewRowAnimation::fade)
        _fadeUpdates = true;
    if (_updateDepth == 0)
        applyUpdates();
}

void SysTableView::insertRowsAtIndexPathsWithRowAnimation(const std::vector<SysIndexPath>& paths,
                                                          SysTableViewRowAnimation animation) {
    addUpdate(Update::Kind::insert, paths, animation);
}

void SysTableView::deleteRowsAtIndexPathsWithRowAnimation(const std::vector<SysIndexPath>& paths,
                                                          SysTableViewRowAnimation animation) {
    addUpdate(Update::Kind::remove, paths, animation);
}

void SysTableView::reloadRowsAtIndexPathsWithRowAnimation(const std::vector<SysIndexPath>& paths,
                                                          SysTableViewRowAnimation animation) {
    addUpdate(Update::Kind::reload, paths, animation);
}

void SysTableView::reloadSectionsWithRowAnimation(const std::vector<std::size_t>& sections,
                                                  SysTableViewRowAnimation animation) {
    // The sections are queued first, because addUpdate applies at once when no batch is open. The
    // empty path list adds no row change of its own.
    _reloadedSections.insert(_reloadedSections.end(), sections.begin(), sections.end());
    addUpdate(Update::Kind::reload, {}, animation);
}

void SysTableView::applyUpdates() {
    // The batch is taken out of the members before the data source is called, so changes queued
    // during that call form a batch of their own.
    std::vector<Update> updates = std::move(_updates);
    std::vector<std::size_t> sections = std::move(_reloadedSections);
    // Outside a window the change is made without animation.
    bool fade = _fadeUpdates && window();
    _updates.clear();
    _reloadedSections.clear();
    _fadeUpdates = false;
    if (!_loaded)
        return; // nothing was read yet: the first layout reads it all
    Ref<SysTableView> keep = me();
    // Raised for the remapping, which passes it on when it recycles removed cells, and lowered
    // again before a possible reload.
    _fadeUpdates = fade;
    bool addsUp = remapAfterUpdates(updates, sections);
    _fadeUpdates = false;
    if (!addsUp) {
        SysLog::write("The updates of a table do not add up with its data source's counts; it is reloaded");
        reloadData();
        return;
    }
    DwPoint o = contentOffset(), high = maximumContentOffset();
    // Removing rows can leave the offset beyond the new end: at 500 with a maximum of 300 it goes
    // back to 300. During a drag it is left to the finger.
    if (o.y > high.y && !isDragging())
        setContentOffset({o.x, high.y});
    _numberOfRowsDidChange();
    setNeedsLayout();
    if (!fade)
        return;
    // Rows that stay slide to their places, new ones fade in and removed ones out.
    _fadeUpdates = _animatingLayout = true;
    animateWithDurationAnimationsCompletion(updateSeconds, [&] { layoutIfNeeded(); });
    _fadeUpdates = _animatingLayout = false;
}

// Checks the batch against the data source's new counts and then moves cells, selection and press
// to their new rows. Every return of false comes before the table's own state is changed, so the
// caller can still reload from a consistent state.
bool SysTableView::remapAfterUpdates(const std::vector<Update>& updates,
                                     const std::vector<std::size_t>& reloadedSections) {
    Ref<SysTableView> table = me();
    Ref<SysTableViewDataSource> source = dataSource();
    std::size_t sectionCount = source ? source->numberOfSectionsInTableView(table) : 0;
    // Row changes cannot explain a different number of sections, so that case falls back to a full
    // reload.
    if (sectionCount != _sections.size())
        return false;
    std::set<std::size_t> wholeSections(reloadedSections.begin(), reloadedSections.end());
    // Removed and reloaded rows are numbered as before the batch, inserted ones as after it. Being
    // sets, they count a row named twice only once.
    std::vector<std::set<std::size_t>> removed(sectionCount), inserted(sectionCount), reloaded(sectionCount);
    for (const Update& u : updates) {
        if (u.path.length() < 2 || u.path.section() >= sectionCount)
            return false;
        auto& into = u.kind == Update::Kind::insert ? inserted : u.kind == Update::Kind::remove ? removed : reloaded;
        into[u.path.section()].insert(u.path.row());
    }
    std::vector<std::size_t> newCounts(sectionCount);
    // For each section, where each old row is now; none for a row that went or is refreshed.
    std::vector<std::vector<std::optional<std::size_t>>> moves(sectionCount);
    // Where each old row is now, refreshed or not; none for a row that went.
    std::vector<std::vector<std::optional<std::size_t>>> landings(sectionCount);
    for (std::size_t s = 0; s < sectionCount; ++s) {
        std::size_t oldCount = _sections[s].rows;
        newCounts[s] = source->tableViewNumberOfRowsInSection(table, s);
        // Rows of a section reloaded whole are not held to the count check below; its count may
        // change freely, and any single row changes in it are ignored.
        if (wholeSections.count(s)) {
            moves[s].assign(oldCount, std::nullopt);
            // A section read afresh keeps its rows' places, as a reload does.
            landings[s].assign(oldCount, std::nullopt);
            for (std::size_t r = 0; r < std::min(oldCount, newCounts[s]); ++r)
                landings[s][r] = r;
            continue;
        }
        bool inRange = (removed[s].empty() || *removed[s].rbegin() < oldCount) &&
                       (reloaded[s].empty() || *reloaded[s].rbegin() < oldCount) &&
                       (inserted[s].empty() || *inserted[s].rbegin() < newCounts[s]);
        // Five rows with one removed and two inserted must now be six. The range check comes
        // first: distinct removed rows below the old count cannot outnumber it, so the unsigned
        // subtraction does not wrap.
        if (!inRange || oldCount - removed[s].size() + inserted[s].size() != newCounts[s])
            return false;
        moves[s].resize(oldCount);
        landings[s].resize(oldCount);
        // Surviving rows fill, in order, the places that insertions leave free. With four rows,
        // row 1 removed and new rows at 0 and 2, old row 0 lands at 1, row 2 at 3 and row 3 at 4.
        std::size_t next = 0;
        for (std::size_t r = 0; r < oldCount; ++r) {
            if (removed[s].count(r))
                continue;
            while (inserted[s].count(next))
                ++next;
            // A refreshed row has a landing but no move: its old cell is let go, while a press on
            // it can still follow.
            if (!reloaded[s].count(r))
                moves[s][r] = next;
            landings[s][r] = next;
            ++next;
        }
    }

    auto movedPath = [&](const SysIndexPath& path) -> std::optional<SysIndexPath> {
        if (path.section() >= sectionCount || path.row() >= moves[path.section()].size())
            return std::nullopt;
        if (std::optional<std::size_t> row = moves[path.section()][path.row()])
            return SysIndexPath{path.section(), *row};
        return std::nullopt;
    };
    // A finger resting on a row goes on to select it where the row is now, as after a reload.
    std::optional<SysIndexPath> pressed = _pressed;
    // Both halves of the press are copied first, because clearPress resets them and takes the
    // highlight off the old cell.
    WeakRef<SysTouch> pressTouch = _pressTouch;
    clearPress();
    // The map is rebuilt from a separate copy, since old and new paths overlap: row 1 may move to
    // 2 while the cell of row 2 still sits there.
    auto cells = std::move(_visibleCells);
    _visibleCells.clear();
    for (auto& [path, cell] : cells) {
        if (std::optional<SysIndexPath> to = movedPath(path))
            _visibleCells[*to] = cell;
        else
            recycle(cell, _fadeUpdates);
    }
    // The selection follows a row that moved and is lost when its row was removed or refreshed.
    if (_selected)
        _selected = movedPath(*_selected);
    // Dropping these entries makes the next layout ask the delegate for the section's header and
    // footer again.
    for (std::size_t s : wholeSections)
        for (auto* shown : {&_visibleHeaders, &_visibleFooters})
            if (auto found = shown->find(s); found != shown->end()) {
                if (found->second->superview().get() == this)
                    found->second->removeFromSuperview();
                shown->erase(found);
            }
    for (std::size_t s = 0; s < sectionCount; ++s)
        _sections[s].rows = newCounts[s];
    readSections(false);
    // Rows that stay may now lie elsewhere in their section.
    if (_style == SysTableViewStyle::grouped)
        for (auto& [path, cell] : _visibleCells)
            cell->setSectionLocationAnimated(SysTableViewCellSectionLocation(sectionLocationFor(path)), false);
    // The press is resumed only if its touch still exists and its row has a landing.
    if (pressed && !pressTouch.expired() && pressed->row() < landings[pressed->section()].size())
        if (std::optional<std::size_t> row = landings[pressed->section()][pressed->row()]) {
            _pressed = SysIndexPath{pressed->section(), *row};
            _pressTouch = pressTouch;
            // A refreshed row's new cell shows the press when it comes on screen.
            if (Ref<SysTableViewCell> cell = cellForRowAtIndexPath(*_pressed))
                cell->setHighlightedAnimated(true, false);
        }
    return true;
}

// Selection

void SysTableView::selectRowAtIndexPathAnimatedScrollPosition(const std::optional<SysIndexPath>& path, bool animated,
                                                              SysTableViewScrollPosition position) {
    // Selecting from code does not call the delegate. A path to a row that does not exist leaves
    // the selection as it was, while no path at all clears it.
    ensureLoaded();
    if (path && !rowExists(*path))
        return;
    if (_selected && _selected != path) {
        if (Ref<SysTableViewCell> old = cellForRowAtIndexPath(*_selected))
            old->setSelectedAnimated(false, animated);
    }
    _selected = path;
    if (!path)
        return;
    if (Ref<SysTableViewCell> cell = cellForRowAtIndexPath(*path))
        cell->setSelectedAnimated(true, animated);
    if (position != SysTableViewScrollPosition::none)
        scrollToRowAtIndexPathAtScrollPositionAnimated(*path, position, animated);
}

void SysTableView::deselectRowAtIndexPathAnimated(const SysIndexPath& path, bool animated) {
    // Ignored unless this very row is the selected one.
    if (_selected != path)
        return;
    _selected.reset();
    if (Ref<SysTableViewCell> cell = cellForRowAtIndexPath(path))
        cell->setSelectedAnimated(false, animated);
}

// Climbs from the touched view to the one lying directly in the table. The result is a cell only
// if that view is one and currently stands for a row; section headers and more than one touch give
// none.
Ref<SysTableViewCell> SysTableView::cellForTouches(const SysTouchSet& touches) const {
    if (touches.size() != 1)
        return nullptr;
    for (Ref<SysView> v = touches.front()->view(); v; v = v->superview()) {
        Ref<SysView> up = v->superview();
        if (up.get() == this) {
            auto cell = std::dynamic_pointer_cast<SysTableViewCell>(v);
            return cell && indexPathForCell(cell) ? cell : nullptr;
        }
    }
    return nullptr;
}

void SysTableView::touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    clearPress();
    Ref<SysTableViewCell> cell = cellForTouches(touches);
    // While the table is still gliding, a touch does not start a press on a row.
    if (!cell || !selectionAllowed() || isDecelerating())
        return;
    _pressed = indexPathForCell(cell);
    _pressTouch = touches.front();
    cell->setHighlightedAnimated(true, false);
}

// Moving alone does not end a press; where the finger is matters only when it lifts.
void SysTableView::touchesMovedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {}

void SysTableView::touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    // Only the touch that began the press can finish it.
    if (!_pressed || touches.size() != 1 || _pressTouch.lock() != touches.front())
        return;
    SysIndexPath path = *_pressed;
    // Cleared before anything else is called, so the selection code below already finds the table
    // without a press.
    _pressed.reset();
    _pressTouch.reset();
    Ref<SysTableViewCell> cell = cellForRowAtIndexPath(path);
    if (!cell) { // reloaded under the finger, and not laid out since
        layoutIfNeeded();
        cell = cellForRowAtIndexPath(path);
    }
    if (!cell)
        return;
    // Lifting outside the cell takes the highlight off and selects nothing.
    if (!cell->pointInsideWithEvent(touches.front()->locationInView(cell), event)) {
        cell->setHighlightedAnimated(false, false);
        return;
    }
    selectFromTap(path);
}

void SysTableView::touchesCancelledWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {
    clearPress();
}

void SysTableView::clearPress() {
    // The path is copied so that the table's state is already clear when the cell is told.
    std::optional<SysIndexPath> pressed = _pressed;
    _pressed.reset();
    _pressTouch.reset();
    if (pressed)
        if (Ref<SysTableViewCell> cell = cellForRowAtIndexPath(*pressed))
            cell->setHighlightedAnimated(false, false);
}

void SysTableView::selectFromTap(const SysIndexPath& path) {
    Ref<SysTableView> table = me();
    Ref<SysTableViewDelegate> d = delegate();
    std::optional<SysIndexPath> chosen = d ? d->tableViewWillSelectRowAtIndexPath(table, path) : path;
    // The highlight goes before the selection shows, which a cell in columns draws from it.
    if (Ref<SysTableViewCell> pressed = cellForRowAtIndexPath(path))
        pressed->setHighlightedAnimated(false, false);
    // The delegate may name another row or change the table, so the row's existence is checked
    // after the call. A refusal leaves the former selection standing.
    if (!chosen || !rowExists(*chosen))
        return;
    // Built from section and row alone, so a longer path from the delegate still compares equal to
    // the table's two-part paths.
    SysIndexPath row{chosen->section(), chosen->row()};
    if (_selected && *_selected != row)
        if (Ref<SysTableViewCell> old = cellForRowAtIndexPath(*_selected))
            old->setSelectedAnimated(false, false);
    _selected = row;
    if (Ref<SysTableViewCell> cell = cellForRowAtIndexPath(row))
        cell->setSelectedAnimated(true, false);
    // Told last, when the table and its cells already show the new selection. A tap on the row
    // already selected is reported too.
    if (d)
        d->tableViewDidSelectRowAtIndexPath(table, row);
}

// Scrolling to rows

void SysTableView::scrollToRowAtIndexPathAtScrollPositionAnimated(const SysIndexPath& path,
                                                                  SysTableViewScrollPosition position, bool animated) {
    ensureLoaded();
    if (!rowExists(path))
        return;
    DwRect row = rectForRowAtIndexPath(path);
    if (position == SysTableViewScrollPosition::none) {
        scrollRectToVisible(row, animated);
        return;
    }
    const DwEdgeInsets& in = contentInset();
    double height = bounds().size.height;
    // This is the offset for the top position: a row starting at 440 under a top inset of 64 needs
    // 376, which puts it just below the inset.
    double y = row.minY() - in.top;
    if (position == SysTableViewScrollPosition::middle)
        y = row.midY() - in.top - (height - in.top - in.bottom) / 2;
    else if (position == SysTableViewScrollPosition::bottom)
        y = row.maxY() - height + in.bottom;
    DwPoint low = minimumContentOffset(), high = maximumContentOffset();
    // Rows near either end cannot always reach the wanted position; the clamp then stops at the
    // limit of the content.
    setContentOffsetAnimated({contentOffset().x, std::clamp(y, low.y, high.y)}, animated);
}

void SysTableView::scrollToNearestSelectedRowAtScrollPositionAnimated(SysTableViewScrollPosition position,
                                                                      bool animated) {
    // With nothing selected the table stays where it is.
    if (_selected)
        scrollToRowAtIndexPathAtScrollPositionAnimated(*_selected, position, animated);
}

} // namespace ludora
