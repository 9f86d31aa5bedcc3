/*
 * Runs a table screen over one table, or over a portrait and a landscape table that trade places
 * when `usesCrossfade()` is true. `_tableView` points at the table in use, and most methods work
 * through it and do nothing while it is null, as it is before `loadView` and after
 * `viewDidUnload`. With two tables, being in use also means having this controller as data source
 * and delegate; the hidden table is cut off after a turn and attached again before it next shows.
 * Reloads go through `reloadTableData`, which `_pendingAnimation` can hold back from
 * `viewWillAppear` until `viewDidAppear`. Keyboard notices are followed only between appearing and
 * disappearing, and end as a bottom inset on the table in use.
 */
#include "ludora/tables/LDTableViewController.h"

#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysControl.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysRectValue.h"
#include "ludora/host/ui/SysTabBar.h"
#include "ludora/host/ui/SysTabBarController.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewButtonCell.h"
#include "ludora/tables/LDTableViewCell.h"

#include <algorithm>

namespace ludora {

namespace {

constexpr unsigned fill = SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight;

// Any value other than the two portrait ones counts as landscape, so a caller never gets a third
// answer.
bool isPortrait(SysInterfaceOrientation orientation) {
    return orientation == SysInterfaceOrientation::portrait ||
           orientation == SysInterfaceOrientation::portraitUpsideDown;
}

// Yields `fallback` both when the key is absent and when its value is not a number, so a notice
// with incomplete user info still gives a usable animation.
double numberIn(const SysNotification& notification, const char* key, double fallback) {
    auto it = notification.userInfo.find(key);
    if (it == notification.userInfo.end() || !it->second.isNumber())
        return fallback;
    return it->second.doubleValue();
}

} // namespace

// Only the style is kept here; the tables are made from it in `loadView`, so the table accessors
// give null until the view loads.
LDTableViewController::LDTableViewController(SysTableViewStyle style)
    : _tableViewStyle(style) {}

// Defined here and not in the header because turning a `Ref<LDTableView>` into a
// `Ref<SysTableView>` needs the full class, which the header only declares.
Ref<SysTableView> LDTableViewController::tableView() const {
    return _tableView;
}

// Building the view

void LDTableViewController::loadView() {
    LDViewController::loadView();
    const Ref<SysView>& view = this->view();
    view->setAutoresizesSubviews(true);
    view->setAutoresizingMask(fill);
    view->setBackgroundColor(SysColor::clearColor());

    bool crossfade = usesCrossfade();
    // Starting sizes for the cross-fading pair. The table in use is set to the view's bounds
    // further down, while the other keeps its starting size until `updateTableViewFrame` first
    // brings it in. Without a cross-fade both rectangles stay zero and the single table takes the
    // view's bounds.
    DwRect portraitFrame, landscapeFrame;
    if (crossfade) {
        bool pad = SysScreen::isPad();
        portraitFrame = pad ? DwRect{0, 0, 768, 911} : DwRect{0, 0, 480, 527};
        landscapeFrame = pad ? DwRect{0, 0, 1024, 655} : DwRect{0, 0, 640, 367};
    }
    _portraitTableView = make<LDTableView>(portraitFrame, _tableViewStyle);
    _portraitTableView->setSeparatorStyle(SysTableViewSeparatorStyle::none);

    bool landscapeFirst = false;
    if (!crossfade) {
        // Only the single table resizes with the view. The cross-fading pair has no such mask and
        // is sized by `updateTableViewFrame` and `viewDidLayoutSubviews`.
        _portraitTableView->setAutoresizingMask(fill);
        view->addSubview(_portraitTableView);
    } else {
        view->addSubview(_portraitTableView);
        _landscapeTableView = make<LDTableView>(landscapeFrame, _tableViewStyle);
        _landscapeTableView->setSeparatorStyle(SysTableViewSeparatorStyle::none);
        view->addSubview(_landscapeTableView);
        // The clipping moves from the tables to the view: rows may draw beyond their own table's
        // frame, but not beyond the screen's view.
        view->setClipsToBounds(true);
        _portraitTableView->setClipsToBounds(false);
        _landscapeTableView->setClipsToBounds(false);
        if (!isPortrait(SysScreen::statusBarOrientation())) {
            _portraitTableView->setAlpha(0);
            _landscapeTableView->setAlpha(1.0);
            _landscapeTableView->setFrame(view->bounds());
            _tableView = _landscapeTableView;
            // Only the table that shows gets a data source. The other has no rows to load until
            // `setupViewsWithOrientation` turns to it.
            becomeDataSourceOf(_landscapeTableView);
            landscapeFirst = true;
        }
    }
    if (!landscapeFirst) {
        _portraitTableView->setAlpha(1.0);
        if (_landscapeTableView)
            _landscapeTableView->setAlpha(0);
        _portraitTableView->setFrame(view->bounds());
        _tableView = _portraitTableView;
        becomeDataSourceOf(_portraitTableView);
    }

    for (const Ref<LDTableView>& table : {_portraitTableView, _landscapeTableView}) {
        // The landscape table is null without a cross-fade, so the list can hold an empty entry.
        if (!table)
            continue;
        // Zero heights go with the empty views that this class answers for section headers and
        // footers; a subclass with real ones has to supply heights as well.
        table->setSectionHeaderHeight(0);
        table->setSectionFooterHeight(0);
    }
    Ref<SysViewController> me = self<SysViewController>();
    _ldAdjustShadows(me);
    for (const Ref<LDTableView>& table : {_portraitTableView, _landscapeTableView})
        if (table)
            table->setTopShadowView(_ldTopShadowView(me));

    // The handler holds the controller weakly. A strong reference would let the notification
    // centre keep the controller alive for as long as the handler is registered.
    WeakRef<LDTableViewController> weak = self<LDTableViewController>();
    _localeObservation = SysNotificationCenter::defaultCenter().addObserver(
        SysCurrentLocaleDidChangeNotification, nullptr, [weak](const SysNotification& notice) {
            if (auto controller = weak.lock())
                controller->localeDidChangeNotification(notice);
        });
}

// Undoes `loadView`, which may run again later and then makes new tables and a new locale
// observation. Cancelling here keeps a locale change from asking for a reload while there is no
// table.
void LDTableViewController::viewDidUnload() {
    LDViewController::viewDidUnload();
    _tableView = nullptr;
    _portraitTableView = nullptr;
    _landscapeTableView = nullptr;
    _localeObservation.cancel();
}

// The two casts pick different base parts of the same controller, and both references share its
// ownership count.
void LDTableViewController::becomeDataSourceOf(const Ref<LDTableView>& table) {
    table->setDataSource(std::static_pointer_cast<SysTableViewDataSource>(self<LDTableViewController>()));
    table->setDelegate(std::static_pointer_cast<SysTableViewDelegate>(self<LDTableViewController>()));
}

// Appearance

void LDTableViewController::viewWillAppear(bool animated) {
    if (_tableView) {
        if (std::optional<SysIndexPath> selected = _tableView->indexPathForSelectedRow()) {
            // Set whenever a row is selected on return, even if the selection is to stay. From
            // here until `viewDidAppear`, `reloadTableData` only notes that a reload is due, so
            // the rows are not replaced during the deselection.
            if (_shouldDelayTableReloadForDeselectAnimation)
                _pendingAnimation = true;
            if (_clearsSelectionOnViewWillAppear)
                _tableView->deselectRowAtIndexPathAnimated(*selected, true);
        }
    }
    if (shouldAdjustInsetsForKeyboard()) {
        WeakRef<LDTableViewController> weak = self<LDTableViewController>();
        // Showing and hiding share one handler; `keyboardWillHideShow` tells them apart by the
        // notice's name.
        auto handler = [weak](const SysNotification& notice) {
            if (auto controller = weak.lock())
                controller->keyboardWillHideShow(notice);
        };
        SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
        _keyboardShowObservation = center.addObserver(SysKeyboardWillShowNotification, nullptr, handler);
        _keyboardHideObservation = center.addObserver(SysKeyboardWillHideNotification, nullptr, handler);
    }
    LDViewController::viewWillAppear(animated);
    SysInterfaceOrientation orientation = SysScreen::statusBarOrientation();
    // Frame and visibility come first, the data source second, so a table attached here loads its
    // rows at its final size.
    animateViewsToOrientation(orientation);
    setupViewsWithOrientation(orientation);
}

void LDTableViewController::viewDidAppear(bool animated) {
    LDViewController::viewDidAppear(animated);
    // Cleared before the early return and before the reload, so that later calls to
    // `reloadTableData` take effect at once.
    _pendingAnimation = false;
    if (!_pendingReload)
        return;
    // Read before the reload and put back after it, without animation or scrolling, for screens
    // that keep their selection.
    std::optional<SysIndexPath> selected = _tableView ? _tableView->indexPathForSelectedRow() : std::nullopt;
    reloadAllTables();
    prepareExpensiveVisibleContents();
    if (selected && !_clearsSelectionOnViewWillAppear && _tableView)
        _tableView->selectRowAtIndexPathAnimatedScrollPosition(selected, false, SysTableViewScrollPosition::none);
    _pendingReload = false;
}

void LDTableViewController::viewWillDisappear(bool animated) {
    LDViewController::viewWillDisappear(animated);
    if (shouldAdjustInsetsForKeyboard()) {
        _keyboardShowObservation.cancel();
        _keyboardHideObservation.cancel();
    }
}

void LDTableViewController::viewDidLayoutSubviews() {
    LDViewController::viewDidLayoutSubviews();
    if (!_tableView || !isViewLoaded())
        return;
    DwRect frame = view()->frame();
    // Unlike `updateTableViewFrame`, this sets the frame without reloading, and the comparison
    // leaves a table that already fits untouched during repeated layouts.
    if (_tableView->frame() != frame) {
        LD_LOG(LDLogBitDefault, "Table view's frame is incorrect. Setting it to the SysLayoutContainerView's frame...");
        _tableView->setFrame(frame);
        updateBottomShadowFrame();
    }
}

void LDTableViewController::setStatusViewVisible(bool visible) {
    // While the full-screen status view covers the table, the table leaves the shadow alone.
    if (_tableView)
        _tableView->setTopShadowView(visible ? nullptr : _ldTopShadowView(self<SysViewController>()));
    LDViewController::setStatusViewVisible(visible);
}

// Rotation

Ref<LDTableView> LDTableViewController::tableForOrientation(SysInterfaceOrientation orientation) const {
    // Falls back to the portrait table when there is no landscape one, so the result is null only
    // when no portrait table exists either.
    return isPortrait(orientation) || !_landscapeTableView ? _portraitTableView : _landscapeTableView;
}

void LDTableViewController::setupViewsWithOrientation(SysInterfaceOrientation orientation) {
    if (!usesCrossfade())
        return;
    Ref<LDTableView> table = tableForOrientation(orientation);
    if (!table)
        return;
    _tableView = table;
    // The cast matters: with several base classes, the data source part of this object can lie at
    // another address than the object itself. A table that already answers to this controller is
    // not reloaded again; one detached by `didRotateFromInterfaceOrientation` has a null data
    // source and so is attached and filled.
    if (table->dataSource().get() != static_cast<SysTableViewDataSource*>(this)) {
        becomeDataSourceOf(table);
        table->reloadData();
    }
}

void LDTableViewController::updateTableViewFrame(const Ref<LDTableView>& tableView) {
    if (!tableView || !isViewLoaded())
        return;
    DwRect bounds = view()->bounds();
    // Returning on an equal frame saves the reload. Going from 320 by 460 to 480 by 300 reloads
    // once; a second call with the same bounds does nothing.
    if (tableView->frame() == bounds)
        return;
    tableView->setFrame(bounds);
    tableView->reloadData();
}

void LDTableViewController::animateViewsToOrientation(SysInterfaceOrientation orientation) {
    if (!_portraitTableView)
        return;
    if (!usesCrossfade()) {
        updateTableViewFrame(_portraitTableView);
        _portraitTableView->setAlpha(1.0);
        updateBottomShadowFrame();
        return;
    }
    bool portrait = isPortrait(orientation);
    // Both tables are used below without a null check. `loadView` makes the landscape one only
    // when `usesCrossfade()` is true, so its answer must not change while the view is loaded.
    Ref<LDTableView> incoming = portrait ? _portraitTableView : _landscapeTableView;
    Ref<LDTableView> outgoing = portrait ? _landscapeTableView : _portraitTableView;
    updateTableViewFrame(incoming);
    // Set after the resize and its possible reload, so that the stored offset decides where the
    // table finally stands.
    incoming->setContentOffset(portrait ? _portraitContentOffset : _landscapeContentOffset);
    // Called inside the host's rotation animation, these fade.
    incoming->setAlpha(1.0);
    outgoing->setAlpha(0);
    updateBottomShadowFrame();
}

void LDTableViewController::willRotateToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                                     double duration) {
    LDViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    // The incoming table gets its data source and rows before the rotation animation starts, so it
    // already has content when `animateViewsToOrientation` fades it in.
    setupViewsWithOrientation(orientation);
}

void LDTableViewController::willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                                              double duration) {
    LDViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    animateViewsToOrientation(orientation);
}

void LDTableViewController::didRotateFromInterfaceOrientation(SysInterfaceOrientation from) {
    LDViewController::didRotateFromInterfaceOrientation(from);
    if (usesCrossfade() && _landscapeTableView) {
        // The table that went out of sight lets go of its rows until it shows again.
        bool nowLandscape = !isPortrait(interfaceOrientation());
        // After a turn from portrait to landscape, `nowLandscape` is true, the portrait table is
        // the hidden one and its offset goes to `_portraitContentOffset`, which
        // `animateViewsToOrientation` restores on the way back. The offset must be read before the
        // reload below empties the table.
        const Ref<LDTableView>& hidden = nowLandscape ? _portraitTableView : _landscapeTableView;
        (nowLandscape ? _portraitContentOffset : _landscapeContentOffset) = hidden->contentOffset();
        hidden->setDataSource(nullptr);
        hidden->setDelegate(nullptr);
        // With no data source, this reload drops the rows. The null data source is also what makes
        // `setupViewsWithOrientation` attach and reload the table next time.
        hidden->reloadData();
    }
    // The position `none` asks for no particular place for the selected row, only that it be in
    // view.
    if (_tableView)
        _tableView->scrollToNearestSelectedRowAtScrollPositionAnimated(SysTableViewScrollPosition::none, true);
}

void LDTableViewController::updateBottomShadowFrame() {
    if (!_bottomShadowView || !isViewLoaded())
        return;
    DwRect b = view()->bounds();
    // The shadow keeps its own height and is pinned to the bottom: in a view 460 high, a shadow of
    // 20 starts at 440.
    double height = _bottomShadowView->frame().size.height;
    _bottomShadowView->setFrame({0, b.size.height - height, b.size.width, height});
}

// Reloading

void LDTableViewController::reloadTableData() {
    // Several calls during the wait collapse into the single reload that `viewDidAppear` makes.
    if (_pendingAnimation) {
        _pendingReload = true;
        return;
    }
    reloadAllTables();
    prepareExpensiveVisibleContents();
}

void LDTableViewController::reloadAllTables() {
    if (_portraitTableView)
        _portraitTableView->reloadData();
    // A hidden table without a data source stays empty through this; it gets current rows when it
    // is attached again.
    if (usesCrossfade() && _landscapeTableView)
        _landscapeTableView->reloadData();
}

void LDTableViewController::prepareExpensiveVisibleContents() {
    if (!_tableView)
        return;
    // The local reference keeps this table alive and in use to the end, even if layout or a row's
    // contents lead to `_tableView` being changed.
    Ref<LDTableView> table = _tableView;
    // After a reload the visible rows are settled only by a layout, so it is forced before they
    // are asked for.
    table->layoutIfNeeded();
    std::vector<SysIndexPath> visible = table->indexPathsForVisibleRows();
    if (table->indexPathsForVisibleRows() != visible)
        return; // the rows are changing under us; the end of the next scroll asks again
    for (const Ref<SysView>& contents : contentsAtIndexPathsInTableView(visible, table))
        if (auto* expensive = dynamic_cast<LDTableViewCellContents*>(contents.get()))
            expensive->refreshExpensiveContent();
}

void LDTableViewController::scrollViewDidEndDraggingWillDecelerate(const Ref<SysScrollView>&, bool decelerate) {
    if (!decelerate)
        prepareExpensiveVisibleContents();
}

void LDTableViewController::scrollViewDidEndDecelerating(const Ref<SysScrollView>&) {
    prepareExpensiveVisibleContents();
}

// Keyboard

void LDTableViewController::keyboardWillHideShow(const SysNotification& notification) {
    if (!_tableView)
        return;
    bool showing = notification.name == SysKeyboardWillShowNotification;
    if (presentedViewController() && showing) {
        _previousBottomContentInset = _tableView->contentInset().bottom;
        if (!shouldAdjustInsetsForKeyboard())
            return;
    }
    // The value for hiding: the recorded inset, or 0 if none was ever recorded. Showing replaces
    // it below.
    double height = _previousBottomContentInset;
    if (showing) {
        // Stays zero when the notice carries no frame; the height then ends as 0 after the clamp.
        DwRect keyboard;
        auto it = notification.userInfo.find(SysKeyboardFrameEndUserInfoKey);
        if (it != notification.userInfo.end())
            if (auto rect = it->second.object<SysRectValue>())
                keyboard = rect->rectValue();
        bool portrait = isPortrait(SysScreen::statusBarOrientation());
        height = portrait ? keyboard.size.height : keyboard.size.width;
        Ref<SysNavigationController> navigation = navigationController();
        if (SysScreen::isPad() && _isInFormSheet && navigation && navigation->isViewLoaded()) {
            // Only the part of the keyboard below the sheet covers the table.
            const Ref<SysView>& sheet = navigation->view();
            Ref<SysView> superview = sheet->superview();
            DwRect frame = superview ? superview->convertRectToView(sheet->frame(), nullptr) : sheet->frame();
            DwRect screen = SysScreen::mainScreenBounds();
            // In portrait the gap below the sheet comes off the keyboard's height. On a screen
            // 1024 high, a sheet from 200 with height 620 ends at 820 and leaves 204, so a
            // keyboard of 264 covers 60 points of it. A tab bar of 49 would then leave 11.
            height -= portrait ? screen.size.height - (frame.minY() + frame.size.height)
                               : screen.size.width - frame.size.width;
        }
        if (Ref<SysTabBarController> tabs = tabBarController())
            height -= tabs->tabBar()->frame().size.height;
        // A keyboard lower than the sheet's gap or the tab bar covers nothing.
        height = std::max(height, 0.0);
    }
    SysViewAnimationOptions options;
    // A notice without timing falls back to a quarter of a second and curve 0. Starting from the
    // current state lets a show that interrupts a hide carry on from where the table is.
    options.duration = numberIn(notification, SysKeyboardAnimationDurationUserInfoKey, 0.25);
    options.curve = SysViewAnimationCurve(int(numberIn(notification, SysKeyboardAnimationCurveUserInfoKey, 0)));
    options.beginFromCurrentState = true;
    Ref<LDTableViewController> me = self<LDTableViewController>();
    SysView::animateWithOptions(options, [me, height] { me->updateTableInsetsForKeyboardHeight(height); });
}

void LDTableViewController::updateTableInsetsForKeyboardHeight(double height) {
    if (!_tableView)
        return;
    DwEdgeInsets insets = _tableView->contentInset();
    // An unchanged bottom inset ends the call, which also leaves the indicators alone. Otherwise
    // the indicators receive all four content insets, so any separate values set on them are
    // overwritten.
    if (insets.bottom == height)
        return;
    insets.bottom = height;
    _tableView->setContentInset(insets);
    _tableView->setScrollIndicatorInsets(insets);
}

DwRect LDTableViewController::rectToKeepVisibleAboveKeyboardWithinView(const Ref<SysView>& view) const {
    if (!view || !_tableView)
        return {};
    Ref<SysWindow> window = _tableView->window();
    // The first responder need not be a view. That case, a table outside a window and a responder
    // outside the table all give the zero rectangle, which callers must read as nothing to keep
    // visible.
    auto responder = std::dynamic_pointer_cast<SysView>(window ? window->firstResponder() : nullptr);
    if (!responder || !responder->isDescendantOfView(_tableView.get()))
        return {};
    return responder->convertRectToView(responder->bounds(), view);
}

// Rows

Ref<LDTableViewButtonCell>
LDTableViewController::_ldTableViewButtonCellWithTitleTheme(const Ref<SysTableView>& tableView,
                                                            const std::string& title, Ref<LDUITheme> theme) {
    static constexpr const char* identifier = "ButtonCell";
    // The cast gives null when nothing is free for reuse and also when the table hands back
    // another kind of cell; either way a new one is made.
    auto cell =
        tableView
            ? std::dynamic_pointer_cast<LDTableViewButtonCell>(tableView->dequeueReusableCellWithIdentifier(identifier))
            : nullptr;
    if (!cell)
        cell = make<LDTableViewButtonCell>(identifier);
    // Theme and title are set on every call, because a reused cell still carries those of its
    // previous row.
    cell->setTheme(theme ? std::move(theme) : LDUITheme::sharedTheme());
    cell->textLabel()->setText(title);
    return cell;
}

bool LDTableViewController::indexPathIsValidForTableView(const SysIndexPath& indexPath,
                                                         const Ref<SysTableView>& tableView) {
    // The section is tested first, so the row count is never asked for a section that does not
    // exist. Indexes start at zero: with 3 rows, row 2 is valid and row 3 is not. The counts come
    // from this controller, not from what the table last loaded.
    return indexPath.section() < numberOfSectionsInTableView(tableView) &&
           indexPath.row() < tableViewNumberOfRowsInSection(tableView, indexPath.section());
}

std::vector<Ref<SysView>>
LDTableViewController::contentsAtIndexPathsInTableView(const std::vector<SysIndexPath>& paths,
                                                       const Ref<SysTableView>& tableView) const {
    std::vector<Ref<SysView>> contents;
    if (!tableView)
        return contents;
    // Skipped paths leave no gap, so the result can be shorter than `paths` and its positions need
    // not match.
    for (const SysIndexPath& path : paths)
        if (auto cell = std::dynamic_pointer_cast<LDTableViewCell>(tableView->cellForRowAtIndexPath(path)))
            if (cell->contents())
                contents.push_back(cell->contents());
    return contents;
}

Ref<SysView> LDTableViewController::tableViewViewForHeaderInSection(const Ref<SysTableView>&, std::size_t) {
    return make<SysView>(DwRect{});
}

Ref<SysView> LDTableViewController::tableViewViewForFooterInSection(const Ref<SysTableView>&, std::size_t) {
    return make<SysView>(DwRect{});
}

void LDTableViewController::tableViewWillBeginEditingRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) {
    // Editing a single row puts the whole controller into its editing state, and the end of that
    // edit takes it out again.
    setEditingAnimated(true, true);
}

void LDTableViewController::tableViewDidEndEditingRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) {
    setEditingAnimated(false, true);
}

void LDTableViewController::tableViewWillDisplayCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                      const Ref<SysTableViewCell>& cell,
                                                                      const SysIndexPath&) {
    const Ref<SysView>& header = tableView ? tableView->tableHeaderView() : nullptr;
    if (!header || !cell)
        return;
    // The table's ground is tiled from the same offset.
    if (auto background = std::dynamic_pointer_cast<LDCellBackgroundView>(cell->selectedBackgroundView())) {
        // A header 100 high gives a vertical phase of -100. The redraw is asked for because a cell
        // may have drawn its background with an earlier phase.
        background->setFillImagePhase({0, -header->frame().size.height});
        background->setNeedsDisplay();
    }
}

// The touch-catching cover

Ref<SysView> LDTableViewController::addTouchCaptureOverlayViewWithTargetAction(const Ref<SysResponder>& target,
                                                                               const SysAction<>& action) {
    // While a cover is in place, a new target and action are not taken up; call
    // `removeTouchCaptureOverlayView` first to change them.
    if (_overlayTouchView)
        return _overlayTouchView;
    if (!_tableView)
        return nullptr;
    auto overlay = make<SysControl>(DwRect{});
    overlay->setBackgroundColor(SysColor::clearColor());
    overlay->setOpaque(false);
    overlay->addTargetActionForControlEvents(target, action, SysControlEventTouchUpInside);
    DwRect b = _tableView->bounds();
    const Ref<SysView>& header = _tableView->tableHeaderView();
    // A scroll view's bounds begin at its content offset, so the header's height is added to that:
    // in an unscrolled table with a header of 44, the cover starts at 44.
    b.origin.y += header ? header->frame().size.height : 0;
    overlay->setFrame(b);
    _tableView->addSubview(overlay);
    _overlayTouchView = overlay;
    return overlay;
}

void LDTableViewController::removeTouchCaptureOverlayView() {
    if (_overlayTouchView)
        _overlayTouchView->removeFromSuperview();
    // Clearing the member is what lets the next request build a new cover. Calling this without a
    // cover does nothing.
    _overlayTouchView = nullptr;
}

} // namespace ludora
