/*
 * Shows a segmented ribbon for choosing the time scope as the header of a table section. The
 * ribbon holds the selected scope itself: timeScope and setTimeScope convert between its segment
 * index and the enum. When the user changes the segment, the ribbon calls back as its delegate and
 * the new scope is sent on as an action along the responder chain.
 */
#include "ludora/screens/leaderboards/LDLeaderboardControlSection.h"

#include "ludora/controls/LDActionRouting.h"
#include "ludora/controls/LDRibbonSegmentedControl.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

namespace ludora {

namespace {

/// The ribbon's distance from the top of its header; the header is 2 points shorter than that adds.
constexpr double ribbonTop = 10.0;
constexpr double headerOverlap = 2.0;

} // namespace

LDLeaderboardControlSection::LDLeaderboardControlSection()
    : _timeScopeSegmentedControl(make<LDRibbonSegmentedControl>())
    , _controlContainer(make<SysView>()) {
    _controlContainer->addSubview(_timeScopeSegmentedControl);
}

void LDLeaderboardControlSection::didConstruct() {
    SysObject::didConstruct();
    // Set here rather than in the constructor, because a shared reference to the object cannot be
    // had while it is still being constructed.
    _timeScopeSegmentedControl->setDelegate(self<LDLeaderboardControlSection>());
}

void LDLeaderboardControlSection::setTimeScopeSegmentedControl(Ref<LDRibbonSegmentedControl> control) {
    _timeScopeSegmentedControl = std::move(control);
}

LDLeaderboardTimeScope LDLeaderboardControlSection::timeScope() const {
    // The index is cast straight to the enum, so the order of the segments must match the enum's
    // values. Without a ribbon the scope reads as Today.
    return _timeScopeSegmentedControl ? LDLeaderboardTimeScope(_timeScopeSegmentedControl->selectedSegmentIndex())
                                      : LDLeaderboardTimeScope::Today;
}

void LDLeaderboardControlSection::setTimeScope(LDLeaderboardTimeScope scope) {
    if (_timeScopeSegmentedControl)
        _timeScopeSegmentedControl->setSelectedSegmentIndex(unsigned(scope));
}

Ref<SysView> LDLeaderboardControlSection::sectionHeaderViewInTableView(const Ref<LDTableView>& table) {
    if (_timeScopeSegmentedControl) {
        double height = _timeScopeSegmentedControl->defaultHeight();
        double width = table ? table->frame().width() : 0;
        double inset = table ? table->_backgroundInset() : 0;
        // The inset is taken off both sides: a table 320 wide with an inset of 10 gives a ribbon
        // 300 wide at x 10. Without a table the ribbon gets width 0.
        _timeScopeSegmentedControl->setFrame({inset, ribbonTop, width - 2 * inset, height});
    }
    return _controlContainer;
}

double LDLeaderboardControlSection::sectionHeaderHeightInTableView(const Ref<LDTableView>&) {
    double height = _timeScopeSegmentedControl ? _timeScopeSegmentedControl->defaultHeight() : 0;
    // A ribbon 40 high gives a header of 48, while the ribbon's bottom lies at 50. Without a
    // ribbon the height is still 8.
    return height + ribbonTop - headerOverlap;
}

Ref<SysView> LDLeaderboardControlSection::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&,
                                                                                     const Ref<SysView>&,
                                                                                     const Ref<LDTableViewCell>& cell,
                                                                                     const SysIndexPath&) {
    if (cell)
        cell->setBackgroundStyle(LDCellBackgroundStyle::empty);
    return nullptr;
}

void LDLeaderboardControlSection::ribbonSegmentedControlChanged(const Ref<LDRibbonSegmentedControl>& control) {
    // Keeps the section alive until the action has been handled, as a handler may drop the last
    // other reference to it. The copy of the ribbon does the same and no longer depends on the
    // caller's reference.
    Ref<LDLeaderboardControlSection> keep = self<LDLeaderboardControlSection>();
    Ref<LDRibbonSegmentedControl> ribbon = control;
    if (!ribbon)
        return;
    _ldSendActionViaResponder(setLeaderboardTimeScope, std::static_pointer_cast<SysResponder>(ribbon),
                              LDLeaderboardTimeScope(ribbon->selectedSegmentIndex()));
}

} // namespace ludora
