#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysAction.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysTableViewDelegate.h"
#include "ludora/tables/LDViewController.h"
#include "ludora/tables/LDViewControllerAdditions.h"

#include <vector>

namespace ludora {

class LDTableView;
class LDTableViewButtonCell;
class LDUITheme;
class SysImageView;

/// A screen built around one `LDTableView` (or, for screens that turn with a cross-fade, a portrait and a
/// landscape table of which one shows). It keeps the table clear of the keyboard, holds a reload back while
/// the deselection of a returning row animates, asks the visible rows to load their expensive parts once
/// scrolling stops, can lay a touch-catching cover over the table and hands its top shadow to the table.
/// Subclasses answer the table's questions. Main thread only.
class LDTableViewController : public LDViewController,
                              public SysTableViewDelegate,
                              public SysTableViewDataSource,
                              public LDTableViewOwner {
public:
    explicit LDTableViewController(SysTableViewStyle style = SysTableViewStyle::plain);

    SysTableViewStyle tableViewStyle() const { return _tableViewStyle; }
    /// The table in use: the portrait one unless the landscape one shows.
    Ref<SysTableView> tableView() const override;
    const Ref<LDTableView>& ldTableView() const { return _tableView; }
    const Ref<LDTableView>& portraitTableView() const { return _portraitTableView; }
    const Ref<LDTableView>& landscapeTableView() const { return _landscapeTableView; }

    /// Builds the tables, sizes the one in use to the view and gives the tables the top shadow.
    void loadView() override;
    void viewDidUnload() override;

    /// True gives the screen a portrait and a landscape table that cross-fade as it turns.
    virtual bool usesCrossfade() const { return false; }
    /// Keeps the bottom of the table clear of the keyboard while the screen shows.
    virtual bool shouldAdjustInsetsForKeyboard() const { return true; }

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    /// Puts a table that has drifted from the view's frame back on it.
    void viewDidLayoutSubviews() override;
    /// The table places the top shadow only while the status view is hidden.
    void setStatusViewVisible(bool visible) override;

    void willRotateToInterfaceOrientationDuration(SysInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                           double duration) override;
    void didRotateFromInterfaceOrientation(SysInterfaceOrientation from) override;

    /// What subclasses call once their data has changed: reloads now, or after the deselection of a
    /// returning row, and then asks for the expensive parts of the visible rows.
    void reloadTableData();
    void reloadAllTables();
    /// Asks the visible rows' contents to show their expensive parts, unless the visible rows are changing.
    virtual void prepareExpensiveVisibleContents();
    /// The contents of the cells at the paths, in order; paths without a cell or contents are left out.
    virtual std::vector<Ref<SysView>> contentsAtIndexPathsInTableView(const std::vector<SysIndexPath>& paths,
                                                                      const Ref<SysTableView>& tableView) const;

    /// The screen's title, for a search.
    std::string searchTitle() const { return title(); }
    Ref<SysNavigationItem> rootNavigationItem() { return navigationItem(); }

    /// Where the first responder within the table lies in `view`; the zero rectangle without one.
    DwRect rectToKeepVisibleAboveKeyboardWithinView(const Ref<SysView>& view) const;
    /// Sets the table's bottom inset, and the scroll indicators' insets with it.
    void updateTableInsetsForKeyboardHeight(double height);

    /// A row that looks like a button, reused where one is free, showing `title` in the theme (the shared
    /// one when none is given).
    Ref<LDTableViewButtonCell> _ldTableViewButtonCellWithTitleTheme(const Ref<SysTableView>& tableView,
                                                                    const std::string& title, Ref<LDUITheme> theme);

    /// Whether the path names an existing row of the table, as this controller answers for it.
    bool indexPathIsValidForTableView(const SysIndexPath& indexPath, const Ref<SysTableView>& tableView);

    /// A clear control over the table below its header that sends `action` to `target` when tapped; the
    /// same one while it is there.
    Ref<SysView> addTouchCaptureOverlayViewWithTargetAction(const Ref<SysResponder>& target, const SysAction<>& action);
    void removeTouchCaptureOverlayView();
    const Ref<SysView>& overlayTouchView() const { return _overlayTouchView; }

    // The table's questions, as the base class answers them.
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return 0; }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) override {
        return nullptr;
    }
    Ref<SysView> tableViewViewForHeaderInSection(const Ref<SysTableView>&, std::size_t) override;
    Ref<SysView> tableViewViewForFooterInSection(const Ref<SysTableView>&, std::size_t) override;
    void tableViewWillBeginEditingRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) override;
    void tableViewDidEndEditingRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) override;
    /// Lines the selected background's felt up with the table's ground below the header.
    void tableViewWillDisplayCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                   const Ref<SysTableViewCell>& cell,
                                                   const SysIndexPath& indexPath) override;
    void scrollViewDidEndDraggingWillDecelerate(const Ref<SysScrollView>&, bool decelerate) override;
    void scrollViewDidEndDecelerating(const Ref<SysScrollView>&) override;

    bool shouldDelayTableReloadForDeselectAnimation() const { return _shouldDelayTableReloadForDeselectAnimation; }
    void setShouldDelayTableReloadForDeselectAnimation(bool delay) {
        _shouldDelayTableReloadForDeselectAnimation = delay;
    }
    bool clearsSelectionOnViewWillAppear() const { return _clearsSelectionOnViewWillAppear; }
    void setClearsSelectionOnViewWillAppear(bool clears) { _clearsSelectionOnViewWillAppear = clears; }
    /// A shadow along the bottom edge, which subclasses may set.
    const Ref<SysImageView>& bottomShadowView() const { return _bottomShadowView; }
    void setBottomShadowView(Ref<SysImageView> view) { _bottomShadowView = std::move(view); }
    /// Set by screens shown in a tablet form sheet; the keyboard then covers only what lies below the sheet.
    bool isInFormSheet() const { return _isInFormSheet; }
    void setIsInFormSheet(bool inFormSheet) { _isInFormSheet = inFormSheet; }
    double previousBottomContentInset() const { return _previousBottomContentInset; }
    bool pendingReload() const { return _pendingReload; }
    bool pendingAnimation() const { return _pendingAnimation; }

protected:
    void localeDidChangeNotification(const SysNotification&) { reloadTableData(); }
    void keyboardWillHideShow(const SysNotification& notification);
    /// Gives the table the view's bounds, reloading only when its frame changes.
    void updateTableViewFrame(const Ref<LDTableView>& tableView);
    void updateBottomShadowFrame();
    /// Sizes the table for the orientation, fades it in and the other out.
    void animateViewsToOrientation(SysInterfaceOrientation orientation);
    /// Makes the table for the orientation the one in use.
    void setupViewsWithOrientation(SysInterfaceOrientation orientation);

private:
    Ref<LDTableView> tableForOrientation(SysInterfaceOrientation orientation) const;
    void becomeDataSourceOf(const Ref<LDTableView>& table);

    bool _pendingReload = false;
    bool _pendingAnimation = false;
    SysTableViewStyle _tableViewStyle;
    bool _shouldDelayTableReloadForDeselectAnimation = false;
    bool _clearsSelectionOnViewWillAppear = true;
    Ref<LDTableView> _tableView;
    Ref<LDTableView> _portraitTableView;
    Ref<LDTableView> _landscapeTableView;
    Ref<SysView> _overlayTouchView;
    Ref<SysImageView> _bottomShadowView;
    bool _isInFormSheet = false;
    DwPoint _portraitContentOffset;
    DwPoint _landscapeContentOffset;
    double _previousBottomContentInset = 0;
    SysSubscription _localeObservation;
    SysSubscription _keyboardShowObservation;
    SysSubscription _keyboardHideObservation;
};

} // namespace ludora
