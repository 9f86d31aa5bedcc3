/*
 * Lets one scope choice drive the base controller, the data source and the bar's segmented
 * control, and decides by orientation which chooser is on show. The ribbon's action enters through
 * setTimeScope, which passes the scope on to all three. Appearing and preparing a data source read
 * the orientation from the status bar, while a rotation uses the orientation it is given. A tapped
 * row arrives as an action too and ends at the private delegate.
 */
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerPrivate.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysSegmentedControl.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/leaderboards/LDLeaderboardControlSection.h"
#include "ludora/screens/leaderboards/LDLeaderboardDataSource.h"
#include "ludora/screens/leaderboards/LDLeaderboardSection.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerPrivateDelegate.h"
#include "ludora/tables/LDGameDetailHeaderSection.h"

namespace ludora {

namespace {

// Whatever is not one of the two portrait values counts as landscape here.
bool isUpright(SysInterfaceOrientation orientation) {
    return orientation == SysInterfaceOrientation::portrait ||
           orientation == SysInterfaceOrientation::portraitUpsideDown;
}

} // namespace

void LDLeaderboardViewControllerPrivate::didConstruct() {
    LDAbstractLeaderboardViewController::didConstruct();
    handleAction(setLeaderboardTimeScope,
                 std::function<void(LDLeaderboardTimeScope)>([this](LDLeaderboardTimeScope scope) {
                     // The tap may replace the data source that holds the
                     // ribbon; this controller stays.
                     Ref<LDLeaderboardViewControllerPrivate> keep = self<LDLeaderboardViewControllerPrivate>();
                     setTimeScope(scope);
                 }));
    // The action carries a plain object; one that is not a player becomes null in the cast, and
    // didSelectPlayer ignores null.
    handleAction(ludora::didSelectPlayer, std::function<void(Ref<SysObject>)>([this](Ref<SysObject> object) {
                     didSelectPlayer(std::dynamic_pointer_cast<LDPlayer>(object));
                 }));
}

void LDLeaderboardViewControllerPrivate::loadView() {
    LDAbstractLeaderboardViewController::loadView();
    // The titles must stand in the order of the scope values, because the segment is selected by
    // int(scope).
    setupScopeContainer({LDLocalizedString("TIME_SCOPE_TODAY_TITLECASE"),
                         LDLocalizedString("TIME_SCOPE_THIS_WEEK_TITLECASE"),
                         LDLocalizedString("TIME_SCOPE_ALL_TIME_TITLECASE")});
    if (const Ref<LDLeaderboardDataSource>& dataSource = leaderboardDataSource())
        if (const Ref<LDGameDetailHeaderSection>& header = dataSource->gameDetailHeaderSection())
            header->setGame(game());
}

void LDLeaderboardViewControllerPrivate::placeScopeControls(SysInterfaceOrientation orientation) {
    bool upright = isUpright(orientation);
    const Ref<SysSegmentedControl>& bar = landscapeScopeControl();
    navigationItem()->setTitleView(upright ? nullptr : bar);
    if (bar && !upright)
        bar->sizeToFit();
    // A handset in landscape gives false || false and hides the ribbon's section; a tablet gives
    // true either way.
    if (const Ref<LDLeaderboardDataSource>& dataSource = leaderboardDataSource())
        dataSource->setShowControlSection(upright || SysScreen::isPad());
}

void LDLeaderboardViewControllerPrivate::viewWillAppear(bool animated) {
    LDAbstractLeaderboardViewController::viewWillAppear(animated);
    if (const Ref<SysSegmentedControl>& bar = landscapeScopeControl())
        bar->setSelectedSegmentIndex(int(timeScope()));
    placeScopeControls(SysScreen::statusBarOrientation());
}

void LDLeaderboardViewControllerPrivate::prepareDataSource() {
    LDAbstractLeaderboardViewController::prepareDataSource();
    // A new data source has not been told the orientation yet, so it is set before the reload that
    // builds the rows from it.
    if (const Ref<LDLeaderboardDataSource>& dataSource = leaderboardDataSource())
        dataSource->setShowControlSection(isUpright(SysScreen::statusBarOrientation()) || SysScreen::isPad());
    reloadTableData();
}

void LDLeaderboardViewControllerPrivate::willAnimateRotationToInterfaceOrientationDuration(
    SysInterfaceOrientation orientation, double) {
    // The argument is the orientation being turned to. The reload follows so that the table takes
    // up the section that was just shown or hidden.
    placeScopeControls(orientation);
    reloadTableData();
}

void LDLeaderboardViewControllerPrivate::setTimeScope(LDLeaderboardTimeScope scope) {
    LDAbstractLeaderboardViewController::setTimeScope(scope);
    // Whichever control made the choice, the data source and the bar are both set, so the hidden
    // chooser is right when a rotation brings it back.
    if (const Ref<LDLeaderboardDataSource>& dataSource = leaderboardDataSource())
        dataSource->setTimeScope(scope);
    if (const Ref<SysSegmentedControl>& bar = landscapeScopeControl())
        bar->setSelectedSegmentIndex(int(scope));
}

void LDLeaderboardViewControllerPrivate::didSelectPlayer(const Ref<LDPlayer>& player) {
    if (!allowsFriendSelection() || !player)
        return;
    auto delegate = this->delegate();
    if (!delegate)
        return;
    // The delegate hears of friends and strangers alike; the counter goes up for friends, and not
    // at all when an earlier check has returned.
    delegate->leaderboardDidSelectPlayer(self<LDAbstractLeaderboardViewController>(), player);
    if (player->isFriend())
        LDUsageCounters::increment("leaderboard.friend");
}

} // namespace ludora
