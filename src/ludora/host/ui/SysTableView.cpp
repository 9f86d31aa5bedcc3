#include "ludora/host/ui/SysTableView.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysTableViewCell.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

/// Cells kept in the pool for each identifier, beyond which leaving cells are let go.
constexpr std::size_t poolLimit = 48;
/// A grouped table's own side margin, and how a wide one grows it.
constexpr double groupedMargin = 10;
constexpr double variableMarginShare = 0.06;
constexpr double variableMarginFromWidth = 480;
constexpr double updateSeconds = 0.3;

} // namespace

SysTableView::SysTableView(const DwRect& frame, SysTableViewStyle style)
    : SysScrollView(frame)
    , _style(style) {
    bool grouped = style == SysTableViewStyle::grouped;
    _sectionHeaderHeight = _sectionFooterHeight = grouped ? 10 : 0;
    setBackgroundColor(grouped ? SysColor::colorWithRGBA(0.84, 0.86, 0.89, 1) : SysColor::whiteColor());
}

SysTableView::~SysTableView() = default;

void SysTableView::setDataSource(const Ref<SysTableViewDataSource>& dataSource) {
    // The rows of another source are other rows: nothing shown so far stays.
    dropAllCells();
    _selected.reset();
    _dataSource = dataSource;
    _loaded = false;
    setNeedsLayout();
}

void SysTableView::setDelegate(const Ref<SysTableViewDelegate>& delegate) {
    _tableDelegate = delegate;
    SysScrollView::setDelegate(delegate);
    if (_loaded) { // heights may differ now
        readSections(false);
        setNeedsLayout();
    }
}

void SysTableView::setRowHeight(double height) {
    _rowHeight = std::max(0.0, height);
    if (_loaded)
        readSections(false);
    setNeedsLayout();
}

void SysTableView::setSectionHeaderHeight(double height) {
    _sectionHeaderHeight = std::max(0.0, height);
    if (_loaded)
        readSections(false);
    setNeedsLayout();
}

void SysTableView::setSectionFooterHeight(double height) {
    _sectionFooterHeight = std::max(0.0, height);
    if (_loaded)
        readSections(false);
    setNeedsLayout();
}

void SysTableView::setSectionContentInset(const DwEdgeInsets& insets) {
    _sectionContentInset = insets;
    if (_loaded)
        placeSections();
    setNeedsLayout();
}

void SysTableView::setSeparatorStyle(SysTableViewSeparatorStyle style) {
    _separatorStyle = style;
    for (auto& [path, cell] : _visibleCells)
        cell->_setTableLook(_style == SysTableViewStyle::grouped, style != SysTableViewSeparatorStyle::none);
}

void SysTableView::setEditingAnimated(bool editing, bool) {
    _editing = editing;
}

// Background and header views

void SysTableView::setBackgroundView(Ref<SysView> view) {
    if (view == _backgroundView)
        return;
    if (_backgroundView)
        _backgroundView->removeFromSuperview();
    _backgroundView = std::move(view);
    _updateBackgroundViewPosition();
}

void SysTableView::_updateBackgroundViewPosition() {
    if (!_backgroundView)
        return;
    if (_backgroundView->superview().get() != this)
        insertSubviewAtIndex(_backgroundView, 0);
    performWithoutAnimation([&] { _backgroundView->setFrame(bounds()); });
}

void SysTableView::setTableHeaderView(Ref<SysView> view) {
    if (view == _tableHeaderView)
        return;
    if (_tableHeaderView)
        _tableHeaderView->removeFromSuperview();
    _tableHeaderView = std::move(view);
    if (_tableHeaderView) {
        DwRect f = _tableHeaderView->frame();
        _tableHeaderView->setFrame({0, 0, bounds().size.width, f.size.height});
        addSubview(_tableHeaderView);
    }
    if (_loaded)
        placeSections();
    setNeedsLayout();
}

DwPoint SysTableView::restingContentOffset(DwPoint offset) const {
    if (!_tableHeaderAutohides || !_tableHeaderView || _tableHeaderView->isHidden())
        return offset;
    double shown = minimumContentOffset().y;
    double hidden = std::min(shown + _tableHeaderHidingHeight, maximumContentOffset().y);
    if (offset.y <= shown || offset.y >= hidden)
        return offset;
    return {offset.x, offset.y - shown < (hidden - shown) / 2 ? shown : hidden};
}

// Margins

double SysTableView::_backgroundInset() const {
    if (Ref<SysTableViewDelegate> d = delegate())
        if (std::optional<double> margin =
                d->marginForTableView(std::const_pointer_cast<SysTableView>(self<SysTableView>())))
            return *margin;
    if (_style != SysTableViewStyle::grouped)
        return 0;
    double width = bounds().size.width;
    if (usesVariableMargins() && width > variableMarginFromWidth)
        return std::max(groupedMargin, std::round(width * variableMarginShare));
    return groupedMargin;
}

double SysTableView::rowX() const {
    double inset = _style == SysTableViewStyle::grouped ? _backgroundInset() : 0;
    return inset + _sectionContentInset.left;
}

double SysTableView::rowWidth() const {
    double inset = _style == SysTableViewStyle::grouped ? _backgroundInset() : 0;
    return bounds().size.width - 2 * inset - _sectionContentInset.left - _sectionContentInset.right;
}

// Data

void SysTableView::ensureLoaded() {
    if (_loaded)
        return;
    readSections(true);
    _loaded = true;
    _numberOfRowsDidChange();
}

void SysTableView::reloadData() {
    Ref<SysView> keep = self<SysView>();
    // A finger resting on a row goes on to select it when the row is still there afterwards.
    std::optional<SysIndexPath> pressed = _pressed;
    WeakRef<SysTouch> pressTouch = _pressTouch;
    dropAllCells();
    _selected.reset();
    readSections(true);
    _loaded = true;
    if (pressed && rowExists(*pressed) && !pressTouch.expired()) {
        _pressed = pressed;
        _pressTouch = pressTouch;
    }
    DwPoint o = contentOffset(), high = maximumContentOffset();
    if (o.y > high.y && !isDragging())
        setContentOffset({o.x, high.y});
    setNeedsLayout();
    _numberOfRowsDidChange();
}

void SysTableView::_numberOfRowsDidChange() {
    if (_numberOfRowsObserver) {
        std::function<void()> observer = _numberOfRowsObserver;
        observer();
    }
}

void SysTableView::readSections(bool counts) {
    Ref<SysTableView> table = me();
    Ref<SysTableViewDataSource> source = dataSource();
    Ref<SysTableViewDelegate> d = delegate();
    if (counts) {
        std::size_t count = source ? source->numberOfSectionsInTableView(table) : 0;
        _sections.assign(count, Section{});
        for (std::size_t s = 0; s < count; ++s)
            _sections[s].rows = source->tableViewNumberOfRowsInSection(table, s);
    }
    for (std::size_t s = 0; s < _sections.size(); ++s) {
        Section& section = _sections[s];
        std::optional<double> header = d ? d->tableViewHeightForHeaderInSection(table, s) : std::nullopt;
        std::optional<double> footer = d ? d->tableViewHeightForFooterInSection(table, s) : std::nullopt;
        section.headerHeight = std::max(0.0, header.value_or(_sectionHeaderHeight));
        section.footerHeight = std::max(0.0, footer.value_or(_sectionFooterHeight));
        // Row tops are first the heights, then summed up in place.
        section.rowTops.assign(section.rows + 1, 0);
        for (std::size_t r = 0; r < section.rows; ++r) {
            std::optional<double> h = d ? d->tableViewHeightForRowAtIndexPath(table, {s, r}) : std::nullopt;
            section.rowTops[r] = std::max(0.0, h.value_or(_rowHeight));
        }
    }
    for (Section& section : _sections) {
        double y = 0;
        for (double& top : section.rowTops) {
            double height = top;
            top = y;
            y += height;
        }
    }
    placeSections();
}

void SysTableView::placeSections() {
    double y = _tableHeaderView && !_tableHeaderView->isHidden() ? _tableHeaderView->frame().size.height : 0;
    for (Section& section : _sections) {
        double rowsHeight = section.rowTops.empty() ? 0 : section.rowTops.back() - section.rowTops.front();
        double first = section.rowTops.empty() ? 0 : section.rowTops.front();
        double start = y + section.headerHeight + (section.rows ? _sectionContentInset.top : 0);
        for (double& top : section.rowTops)
            top = start + (top - first);
        section.top = y;
        y = start + rowsHeight + (section.rows ? _sectionContentInset.bottom : 0) + section.footerHeight;
        section.bottom = y;
    }
    _contentHeightCache = y;
    updateContentSize();
}

void SysTableView::updateContentSize() {
    DwSize size{bounds().size.width, _contentHeightCache};
    if (size != contentSize())
        setContentSize(size);
}

std::size_t SysTableView::numberOfSections() {
    ensureLoaded();
    return _sections.size();
}

std::size_t SysTableView::numberOfRowsInSection(std::size_t section) {
    ensureLoaded();
    return section < _sections.size() ? _sections[section].rows : 0;
}

bool SysTableView::rowExists(const SysIndexPath& path) const {
    return path.length() >= 2 && path.section() < _sections.size() && path.row() < _sections[path.section()].rows;
}

DwRect SysTableView::rectForRowAtIndexPath(const SysIndexPath& path) {
    ensureLoaded();
    if (!rowExists(path))
        return {};
    const Section& s = _sections[path.section()];
    return {rowX(), s.rowTops[path.row()], rowWidth(), s.rowTops[path.row() + 1] - s.rowTops[path.row()]};
}

DwRect SysTableView::rectForHeaderInSection(std::size_t section) {
    ensureLoaded();
    if (section >= _sections.size())
        return {};
    const Section& s = _sections[section];
    return {0, s.top, bounds().size.width, s.headerHeight};
}

DwRect SysTableView::rectForFooterInSection(std::size_t section) {
    ensureLoaded();
    if (section >= _sections.size())
        return {};
    const Section& s = _sections[section];
    return {0, s.bottom - s.footerHeight, bounds().size.width, s.footerHeight};
}

std::optional<SysIndexPath> SysTableView::indexPathForRowAtPoint(DwPoint point) {
    ensureLoaded();
    for (std::size_t s = 0; s < _sections.size(); ++s) {
        const Section& section = _sections[s];
        if (section.rows == 0 || point.y < section.rowTops.front() || point.y >= section.rowTops.back())
            continue;
        auto above = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y);
        return SysIndexPath{s, std::size_t(above - section.rowTops.begin()) - 1};
    }
    return std::nullopt;
}

std::vector<SysIndexPath> SysTableView::indexPathsForVisibleRows() {
    ensureLoaded();
    std::vector<SysIndexPath> paths;
    DwRect b = bounds();
    double top = b.origin.y, bottom = b.origin.y + b.size.height;
    for (std::size_t s = 0; s < _sections.size(); ++s) {
        const Section& section = _sections[s];
        if (section.rows == 0 || section.rowTops.back() <= top || section.rowTops.front() >= bottom)
            continue;
        // The first row whose bottom is below the top, up to the last whose top is above the bottom.
        auto first = std::upper_bound(section.rowTops.begin() + 1, section.rowTops.end(), top);
        for (std::size_t r = std::size_t(first - section.rowTops.begin()) - 1;
             r < section.rows && section.rowTops[r] < bottom; ++r)
            if (section.rowTops[r + 1] > section.rowTops[r] || section.rowTops[r] > top)
                paths.push_back({s, r});
    }
    return paths;
}

// Cells

Ref<SysTableViewCell> SysTableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto pool = _reusePool.find(identifier);
    if (pool == _reusePool.end() || pool->second.empty())
        return nullptr;
    Ref<SysTableViewCell> cell = pool->second.back();
    pool->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

Ref<SysTableViewCell> SysTableView::cellForRowAtIndexPath(const SysIndexPath& path) const {
    auto found = _visibleCells.find(path);
    return found == _visibleCells.end() ? nullptr : found->second;
}

std::optional<SysIndexPath> SysTableView::indexPathForCell(const Ref<SysTableViewCell>& cell) const {
    for (const auto& [path, shown] : _visibleCells)
        if (shown == cell)
            return path;
    return std::nullopt;
}

std::vector<Ref<SysTableViewCell>> SysTableView::visibleCells() const {
    std::vector<Ref<SysTableViewCell>> cells;
    for (const auto& [path, cell] : _visibleCells)
        cells.push_back(cell);
    return cells;
}

Ref<SysView> SysTableView::headerViewForSection(std::size_t section) const {
    auto found = _visibleHeaders.find(section);
    return found == _visibleHeaders.end() ? nullptr : found->second;
}

void SysTableView::recycle(const Ref<SysTableViewCell>& cell, bool fade) {
    if (_pressed && cellForRowAtIndexPath(*_pressed) == cell)
        clearPress();
    auto pool = [this, cell] {
        cell->removeFromSuperview();
        cell->setAlpha(1);
        std::vector<Ref<SysTableViewCell>>& cells = _reusePool[cell->reuseIdentifier()];
        if (!cell->reuseIdentifier().empty() && cells.size() < poolLimit &&
            std::find(cells.begin(), cells.end(), cell) == cells.end())
            cells.push_back(cell);
    };
    if (!fade) {
        pool();
        return;
    }
    WeakRef<SysTableView> weak = weakSelf<SysTableView>();
    animateWithDurationAnimationsCompletion(
        updateSeconds, [&] { cell->setAlpha(0); },
        [weak, cell](bool) {
            Ref<SysTableView> table = weak.lock();
            // A cell shown again meanwhile stays where it is now.
            if (!table || table->indexPathForCell(cell))
                return;
            if (cell->superview().get() == table.get())
                table->recycle(cell, false);
        });
}

void SysTableView::dropAllCells() {
    clearPress();
    auto cells = std::move(_visibleCells);
    _visibleCells.clear();
    for (auto& [path, cell] : cells)
        recycle(cell, false);
    for (auto* shown : {&_visibleHeaders, &_visibleFooters}) {
        for (auto& [section, view] : *shown)
            if (view->superview().get() == this)
                view->removeFromSuperview();
        shown->clear();
    }
}

int SysTableView::sectionLocationFor(const SysIndexPath& path) const {
    std::size_t rows = _sections[path.section()].rows;
    if (rows == 1)
        return int(SysTableViewCellSectionLocation::alone);
    if (path.row() == 0)
        return int(SysTableViewCellSectionLocation::top);
    if (path.row() + 1 == rows)
        return int(SysTableViewCellSectionLocation::bottom);
    return int(SysTableViewCellSectionLocation::middle);
}

} // namespace ludora
