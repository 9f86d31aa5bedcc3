#pragma once

#include "ludora/host/ui/SysScrollView.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysTableViewDelegate.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

enum class SysTableViewStyle { plain = 0, grouped = 1 };
enum class SysTableViewSeparatorStyle { none = 0, singleLine = 1 };
/// Where a row ends up when scrolled to; none scrolls as little as needed.
enum class SysTableViewScrollPosition { none = 0, top = 1, middle = 2, bottom = 3 };
/// How rows come and go in an update; none and the others but fade are immediate.
enum class SysTableViewRowAnimation {
    fade = 0,
    right = 1,
    left = 2,
    top = 3,
    bottom = 4,
    none = 5,
    middle = 6,
    automatic = 100
};

/// A scrolling list of rows in sections. Only the rows on screen have cells, which are direct
/// subviews of the table, as are the section header and footer views; cells that leave the screen
/// wait in a pool for `dequeueReusableCellWithIdentifier`. Counts and heights are read at
/// `reloadData` (or at the first layout) and at the end of a batch of updates; the cells come at
/// layout, which is lazy.
class SysTableView : public SysScrollView {
public:
    explicit SysTableView(const DwRect& frame = {}, SysTableViewStyle style = SysTableViewStyle::plain);
    ~SysTableView() override;

    SysTableViewStyle style() const { return _style; }

    /// Neither is owned; either may be none (a table without a data source is empty).
    Ref<SysTableViewDataSource> dataSource() const { return _dataSource.lock(); }
    void setDataSource(const Ref<SysTableViewDataSource>& dataSource);
    /// Also the scroll view's delegate.
    Ref<SysTableViewDelegate> delegate() const { return _tableDelegate.lock(); }
    void setDelegate(const Ref<SysTableViewDelegate>& delegate);

    // Heights the delegate does not answer.
    double rowHeight() const { return _rowHeight; }
    void setRowHeight(double height);
    /// 10 in a grouped table, 0 in a plain one, to begin with.
    double sectionHeaderHeight() const { return _sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return _sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    /// Room inside each section around its rows; a section without rows takes none.
    const DwEdgeInsets& sectionContentInset() const { return _sectionContentInset; }
    void setSectionContentInset(const DwEdgeInsets& insets);

    SysTableViewSeparatorStyle separatorStyle() const { return _separatorStyle; }
    void setSeparatorStyle(SysTableViewSeparatorStyle style);

    /// Stays in place behind the rows while they scroll.
    const Ref<SysView>& backgroundView() const { return _backgroundView; }
    void setBackgroundView(Ref<SysView> view);
    /// Puts the background view over the visible area; scrolling calls it at layout.
    void _updateBackgroundViewPosition();

    /// Above the first section. The table gives it its width; its height places the rows, and a
    /// subclass may move it up and down.
    const Ref<SysView>& tableHeaderView() const { return _tableHeaderView; }
    void setTableHeaderView(Ref<SysView> view);
    /// When on, a scroll that comes to rest with the header partly hidden goes on to show or hide
    /// the first `tableHeaderHidingHeight` points of it.
    bool tableHeaderAutohides() const { return _tableHeaderAutohides; }
    void setTableHeaderAutohides(bool value) { _tableHeaderAutohides = value; }
    double tableHeaderHidingHeight() const { return _tableHeaderHidingHeight; }
    void setTableHeaderHidingHeight(double height) { _tableHeaderHidingHeight = height; }

    // Data.
    /// Reads the counts and heights again now and drops every cell; the cells come back at layout.
    /// The selection is cleared. A finger on a row that is still there goes on to select it.
    virtual void reloadData();
    std::size_t numberOfSections();
    std::size_t numberOfRowsInSection(std::size_t section);
    /// In the table's content coordinates; the zero rectangle for a row that does not exist.
    DwRect rectForRowAtIndexPath(const SysIndexPath& indexPath);
    DwRect rectForHeaderInSection(std::size_t section);
    DwRect rectForFooterInSection(std::size_t section);
    /// The row under a point of the content; none between rows.
    std::optional<SysIndexPath> indexPathForRowAtPoint(DwPoint point);

    // Cells.
    /// A cell that left the screen, made ready by `prepareForReuse`; none when the pool has none.
    /// A dequeued cell that is never shown does no harm.
    Ref<SysTableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    /// The cell showing the row; none for a row that is not on screen.
    Ref<SysTableViewCell> cellForRowAtIndexPath(const SysIndexPath& indexPath) const;
    std::optional<SysIndexPath> indexPathForCell(const Ref<SysTableViewCell>& cell) const;
    /// The rows within the visible area, in order, whether their cells exist yet or not.
    std::vector<SysIndexPath> indexPathsForVisibleRows();
    std::vector<Ref<SysTableViewCell>> visibleCells() const;
    /// The header view on screen for the section; none when it is not on screen.
    Ref<SysView> headerViewForSection(std::size_t section) const;

    // Selection.
    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool value) { _allowsSelection = value; }
    bool allowsSelectionDuringEditing() const { return _allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool value) { _allowsSelectionDuringEditing = value; }
    bool isEditing() const { return _editing; }
    void setEditing(bool editing) { setEditingAnimated(editing, false); }
    void setEditingAnimated(bool editing, bool animated);
    std::optional<SysIndexPath> indexPathForSelectedRow() const { return _selected; }
    /// Selects without asking or telling the delegate; none clears. A row that does not exist is ignored.
    void selectRowAtIndexPathAnimatedScrollPosition(const std::optional<SysIndexPath>& indexPath, bool animated,
                                                    SysTableViewScrollPosition position);
    void deselectRowAtIndexPathAnimated(const SysIndexPath& indexPath, bool animated);

    // Scrolling.
    void scrollToRowAtIndexPathAtScrollPositionAnimated(const SysIndexPath& indexPath,
                                                        SysTableViewScrollPosition position, bool animated);
    void scrollToNearestSelectedRowAtScrollPositionAnimated(SysTableViewScrollPosition position, bool animated);

    // Updates. Deletions and reloads name rows as they were before the batch, insertions as they
    // are after it; the data source has already changed, and its counts are read at the batch's end.
    // A batch that does not add up reloads the whole table. A finger on a row that stays goes on
    // to select it where the row is now, if the finger is still on it when it lifts.
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPathsWithRowAnimation(const std::vector<SysIndexPath>& indexPaths,
                                                SysTableViewRowAnimation animation);
    void deleteRowsAtIndexPathsWithRowAnimation(const std::vector<SysIndexPath>& indexPaths,
                                                SysTableViewRowAnimation animation);
    void reloadRowsAtIndexPathsWithRowAnimation(const std::vector<SysIndexPath>& indexPaths,
                                                SysTableViewRowAnimation animation);
    void reloadSectionsWithRowAnimation(const std::vector<std::size_t>& sections, SysTableViewRowAnimation animation);

    // Hooks for subclasses.
    /// The side inset of a grouped table's rows: the delegate's margin when it answers, else the table's own.
    virtual double _backgroundInset() const;
    /// Whether the table's own grouped margin grows with a wide table.
    virtual bool usesVariableMargins() const { return _style == SysTableViewStyle::grouped; }
    /// After a reload or an update changed the counts. The table's own work tells the observer.
    virtual void _numberOfRowsDidChange();
    /// Told by the table's own `_numberOfRowsDidChange`; one at a time, none to stop.
    void setNumberOfRowsObserver(std::function<void()> observer) { _numberOfRowsObserver = std::move(observer); }

    void layoutSubviews() override;
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;

protected:
    DwPoint restingContentOffset(DwPoint offset) const override;

private:
    struct Section {
        std::size_t rows = 0;
        double top = 0;
        double headerHeight = 0, footerHeight = 0;
        /// The top of each row, and the bottom of the last one.
        std::vector<double> rowTops;
        double bottom = 0;
    };
    struct Update {
        enum class Kind { insert, remove, reload } kind;
        SysIndexPath path;
    };

    Ref<SysTableView> me() { return self<SysTableView>(); }
    void ensureLoaded();
    /// Reads the counts (when asked) and the heights, and places the sections.
    void readSections(bool counts);
    void placeSections();
    void updateContentSize();
    void dropAllCells();
    bool rowExists(const SysIndexPath& path) const;
    double rowX() const;
    double rowWidth() const;

    void tile();
    void showCell(const SysIndexPath& path, const DwRect& frame);
    void showSupplementary(std::map<std::size_t, Ref<SysView>>& shown, std::size_t section, const DwRect& frame,
                           bool header);
    void recycle(const Ref<SysTableViewCell>& cell, bool fade);
    int sectionLocationFor(const SysIndexPath& path) const;

    void addUpdate(Update::Kind kind, const std::vector<SysIndexPath>& paths, SysTableViewRowAnimation animation);
    void applyUpdates();
    bool remapAfterUpdates(const std::vector<Update>& updates, const std::vector<std::size_t>& reloadedSections);

    Ref<SysTableViewCell> cellForTouches(const SysTouchSet& touches) const;
    bool selectionAllowed() const { return _allowsSelection && (!_editing || _allowsSelectionDuringEditing); }
    void selectFromTap(const SysIndexPath& path);
    void clearPress();

    SysTableViewStyle _style;
    WeakRef<SysTableViewDataSource> _dataSource;
    WeakRef<SysTableViewDelegate> _tableDelegate;
    double _rowHeight = 44;
    double _sectionHeaderHeight = 0, _sectionFooterHeight = 0;
    DwEdgeInsets _sectionContentInset;
    SysTableViewSeparatorStyle _separatorStyle = SysTableViewSeparatorStyle::singleLine;
    Ref<SysView> _backgroundView;
    Ref<SysView> _tableHeaderView;
    bool _tableHeaderAutohides = false;
    double _tableHeaderHidingHeight = 44;

    std::function<void()> _numberOfRowsObserver;

    bool _loaded = false;
    std::vector<Section> _sections;
    double _contentHeightCache = 0;
    std::map<SysIndexPath, Ref<SysTableViewCell>> _visibleCells;
    std::map<std::size_t, Ref<SysView>> _visibleHeaders, _visibleFooters;
    std::map<std::string, std::vector<Ref<SysTableViewCell>>> _reusePool;

    bool _allowsSelection = true;
    bool _allowsSelectionDuringEditing = false;
    bool _editing = false;
    std::optional<SysIndexPath> _selected;
    std::optional<SysIndexPath> _pressed;
    WeakRef<SysTouch> _pressTouch;

    int _updateDepth = 0;
    std::vector<Update> _updates;
    std::vector<std::size_t> _reloadedSections;
    bool _fadeUpdates = false;
    /// Set while a batch lays out inside its animation.
    bool _animatingLayout = false;
};

} // namespace ludora
