/*
 * Runs the screen where the player ticks friends to invite, and hands the ticked ones to the
 * delegate with an optional message. The ticks live in the players' own `inviteStatus`;
 * `_numSelected` is a running count beside them, so code that changes a tick must change the count
 * as well. A tap that the list section lets through arrives as the `didSelectPlayer` action, which
 * flips the tick, redraws the row and enables or disables the bar button. Friends, ranks and the
 * limit can be set before the view is loaded, so the methods that touch the table, title view or
 * button test for them first.
 */
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"

#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysSearchDisplayController.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerCellContents.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableHeaderSearchController.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

namespace ludora {

namespace {

const SysAction<> pickerNextAction{"showMessageViewController"};
const SysAction<> pickerSendAction{"done"};

bool isLandscape(SysInterfaceOrientation orientation) {
    return orientation == SysInterfaceOrientation::landscapeLeft ||
           orientation == SysInterfaceOrientation::landscapeRight;
}

} // namespace

LDFriendPickerViewController::LDFriendPickerViewController(Ref<LDUITheme> theme)
    : LDTableViewControllerV2(SysTableViewStyle::grouped)
    , _theme(std::move(theme)) {
    // Only the pad shows this screen as a form sheet.
    if (SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad)
        setIsInFormSheet(true);
}

void LDFriendPickerViewController::didConstruct() {
    LDTableViewControllerV2::didConstruct();
    // Made here rather than in `loadView`, because `setPickableFriends`, `setMaxPlayers` and
    // `setNumSelected` use the section without a null test and may run before there is a view.
    _friendListSection = make<LDFriendPickerListSection>();
    handleAction(pickerNextAction, std::function<void()>([this] { showMessageViewController(); }));
    handleAction(pickerSendAction, std::function<void()>([this] { done(); }));
    // The `ludora::` is needed: inside the class the bare name finds the member function, not the
    // action. The action carries a plain `SysObject`, so anything that is not a player is dropped
    // here.
    handleAction(ludora::didSelectPlayer, std::function<void(Ref<SysObject>)>([this](Ref<SysObject> item) {
                     if (auto player = std::dynamic_pointer_cast<LDPlayer>(item))
                         didSelectPlayer(player);
                 }));
}

// Whatever button is on the right of the navigation item, titled Next or Send by `loadView`.
// Callers test it for null.
Ref<SysBarButtonItem> LDFriendPickerViewController::doneButton() {
    return navigationItem()->rightBarButtonItem();
}

void LDFriendPickerViewController::loadView() {
    LDTableViewControllerV2::loadView();
    Ref<SysNavigationItem> item = navigationItem();
    item->setBackBarButtonItem(
        make<SysBarButtonItem>(LDLocalizedString("INVITE_FRIENDS_TITLE"), SysBarButtonItemStyle::plain, nullptr));
    // An underage player sends without a message, so there is no next screen.
    bool underage = LDLocalPlayer::localPlayer()->isUnderage();
    auto button = make<LDFocusedBarButtonItem>(LDLocalizedString(underage ? "SEND_BUTTON" : "NEXT"), _theme,
                                               self<SysResponder>(), underage ? &pickerSendAction : &pickerNextAction);
    // Nobody is ticked yet; `didSelectPlayer`, `selectFriends` and `viewWillAppear` enable the
    // button once the count is above zero.
    button->setEnabled(false);
    item->setRightBarButtonItem(button);

    _navView = make<LDMatchmakerNavView>();
    _navView->titleLabel()->setText(LDLocalizedString("INVITE_FRIENDS_TITLE"));
    item->setTitleView(_navView);
    // `setMaxPlayers` may have run while there was no title view to write to, so the text is set
    // again now.
    setPlayerRangeText();

    _friendPickerDataSource = make<LDSectionArrayDataSource>();
    _friendPickerDataSource->setContentSections({_friendListSection});
    setSectionDataSource(_friendPickerDataSource);

    auto table = ldTableView();
    _searchController =
        LDTableHeaderSearchController::searchControllerForTableView(table, self<LDTableViewControllerV2>());
    // The search works on the same section as the full list, and so on the same players: a friend
    // ticked among the results is still ticked when the search ends.
    _searchController->setSearchTableSections({_friendListSection});
    if (_searchController->searchDisplayController())
        _searchController->searchDisplayController()->setHidesNavigationBar(false);
    if (table)
        table->setShouldPlaceShadowBelowTableHeader(true);
}

void LDFriendPickerViewController::viewDidUnload() {
    LDTableViewControllerV2::viewDidUnload();
    // `loadView` makes a new title view. Until then `setPlayerRangeText` and
    // `updateNavViewLayoutForOrientation` find null and skip it.
    _navView = nullptr;
}

// Tells a failed load from a player who has no friends. Does nothing while the table or its
// `LDBackgroundView` is missing, so it may be called before the view is loaded.
void LDFriendPickerViewController::showEmptyListText() {
    Ref<SysTableView> table = tableView();
    auto status = table ? std::dynamic_pointer_cast<LDBackgroundView>(table->backgroundView()) : nullptr;
    if (!status)
        return;
    status->setLoading(false);
    status->setStatus(LDLocalizedString(_loadingFriendsFailed ? "UNABLE_TO_LOAD_FRIENDS" : "NO_FRIENDS_MESSAGE"));
}

void LDFriendPickerViewController::viewWillAppear(bool animated) {
    LDTableViewControllerV2::viewWillAppear(animated);
    _ldAdjustShadows(self<SysViewController>());
    updateNavViewLayoutForOrientation(interfaceOrientation());
    Ref<SysTableView> table = tableView();
    // Three cases: friends to show, a list that arrived empty, and no list yet. Only the last
    // shows the loading state, which is why `_hasFriendList` is kept apart from the list being
    // empty.
    if (!_friendListSection->friends().empty()) {
        reloadTableData();
    } else if (_hasFriendList) {
        showEmptyListText();
    } else if (auto status = table ? std::dynamic_pointer_cast<LDBackgroundView>(table->backgroundView()) : nullptr) {
        status->setLoading(true);
    }
    // `setPickableFriends` goes back to the whole list, so text still in the search bar is applied
    // again here. Empty text shows all friends.
    if (_searchController && _searchController->searchBar())
        _friendListSection->filterWithSearchText(_searchController->searchBar()->text());
    if (Ref<SysBarButtonItem> button = doneButton())
        button->setEnabled(_numSelected > 0);
}

void LDFriendPickerViewController::_ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) {
    // Before `loadView` there is no data source to refresh; the handler is still called, with no
    // error, so that a caller waiting for it can go on.
    if (!_friendPickerDataSource) {
        if (handler)
            handler(nullptr);
        return;
    }
    // The strong reference keeps the controller alive until the refresh has answered, since the
    // completion uses it.
    Ref<LDFriendPickerViewController> me = self<LDFriendPickerViewController>();
    _friendPickerDataSource->refreshDataWithCompletionHandlerAndError(
        [me, handler = std::move(handler)](const Ref<SysError>& error) {
            me->reloadTableData();
            if (handler)
                handler(error);
        });
}

void LDFriendPickerViewController::willAnimateRotationToInterfaceOrientationDuration(
    SysInterfaceOrientation orientation, double duration) {
    LDTableViewControllerV2::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    updateNavViewLayoutForOrientation(orientation);
}

void LDFriendPickerViewController::updateNavViewLayoutForOrientation(SysInterfaceOrientation orientation) {
    // The mini bar layout is for landscape on devices other than the pad. The navigation bar is
    // then asked for a new layout, even when there is no title view of ours.
    if (_navView)
        _navView->updateForMiniBarState(SysScreen::userInterfaceIdiom() != SysUserInterfaceIdiom::pad &&
                                        isLandscape(orientation));
    if (Ref<SysNavigationController> navigation = navigationController())
        if (navigation->navigationBar())
            navigation->navigationBar()->setNeedsLayout();
}

// The one place that writes the count, so that the section, which checks the limit on a tap, has
// the same number as this screen.
void LDFriendPickerViewController::setNumSelected(std::int32_t count) {
    _numSelected = count;
    _friendListSection->setNumSelected(count);
}

// `nullopt` means no list has been given yet; an empty vector means the list came and had nobody
// in it.
std::optional<std::vector<Ref<LDPlayer>>> LDFriendPickerViewController::pickableFriends() const {
    if (!_hasFriendList)
        return std::nullopt;
    return _friendListSection->friends();
}

// Replaces the list and starts the picking afresh. `nullopt` puts the screen back to having no
// list, while an empty vector counts as a list and brings up the empty text.
void LDFriendPickerViewController::setPickableFriends(std::optional<std::vector<Ref<LDPlayer>>> friends) {
    _hasFriendList = friends.has_value();
    _friendListSection->setFriends(friends.value_or(std::vector<Ref<LDPlayer>>{}));
    // Must follow `setFriends`, because it copies the new friends into the visible items.
    _friendListSection->showAllFriends();
    setNumSelected(0);
    // The status belongs to the player object, which may come back from an earlier picking with
    // its tick; without this the ticks and the zero count would disagree.
    for (const auto& player : _friendListSection->friends())
        player->setInviteStatus(0);
    if (Ref<SysBarButtonItem> button = doneButton())
        button->setEnabled(false);
    if (!friends)
        return;
    if (friends->empty()) {
        showEmptyListText();
        return;
    }
    Ref<SysTableView> table = tableView();
    if (auto status = table ? std::dynamic_pointer_cast<LDBackgroundView>(table->backgroundView()) : nullptr) {
        status->setLoading(false);
        status->clearStatus();
    }
    reloadTableData();
}

void LDFriendPickerViewController::setRanks(std::shared_ptr<LDRankTexts> ranks) {
    // Compares the pointers, not the texts. The reload below runs even for the same map, so rank
    // texts added to the shared map appear when it is passed in again.
    if (ranks != _ranks) {
        _ranks = ranks;
        _friendListSection->setRanks(std::move(ranks));
    }
    reloadTableData();
}

void LDFriendPickerViewController::setPlayerRangeText() {
    // One and zero have texts of their own; any other number takes the plural, so a limit of 3
    // uses `ADD_UP_TO_N_PLAYERS_PLURAL` with 3 filled in.
    const char* key = _maxPlayers == 1   ? "ADD_UP_TO_N_PLAYERS_SINGULAR"
                      : _maxPlayers == 0 ? "ADD_UP_TO_N_PLAYERS_ZERO"
                                         : "ADD_UP_TO_N_PLAYERS_PLURAL";
    if (_navView)
        _navView->setPlayerRangeText(SysFormat(LDLocalizedString(key), LDFormattedStringFromInteger(_maxPlayers)));
}

void LDFriendPickerViewController::setMaxPlayers(std::int32_t count) {
    if (count == _maxPlayers)
        return;
    // Stored before the text is made, since `setPlayerRangeText` reads the member.
    _maxPlayers = count;
    setPlayerRangeText();
    _friendListSection->setMaxPlayers(count);
}

// Reads the ticks from the whole list, not the visible rows, so friends hidden by a search are
// included. The result is in list order, not the order of ticking.
std::vector<Ref<LDPlayer>> LDFriendPickerViewController::selectedPlayers() const {
    std::vector<Ref<LDPlayer>> chosen;
    for (const auto& player : _friendListSection->friends())
        if (player->inviteStatus() == 1)
            chosen.push_back(player);
    return chosen;
}

// Ticks the friends named in `playerIDs` in list order until the limit is reached, and unticks the
// others. Starting from a count of 0 with a limit of 2 and three matching friends, the first two
// are ticked and the third gets status 0. Friends without an identifier never match.
void LDFriendPickerViewController::selectFriends(const std::set<std::string>& playerIDs) {
    std::optional<std::size_t> first;
    const auto& friends = _friendListSection->friends();
    for (std::size_t position = 0; position < friends.size(); ++position) {
        const Ref<LDPlayer>& player = friends[position];
        if (_numSelected < _maxPlayers && player->playerID() && playerIDs.count(*player->playerID())) {
            player->setInviteStatus(1);
            setNumSelected(_numSelected + 1);
            if (!first)
                first = position;
        } else {
            player->setInviteStatus(0);
        }
    }
    if (Ref<SysBarButtonItem> button = doneButton())
        button->setEnabled(_numSelected >= 1);
    Ref<SysTableView> table = tableView();
    if (!table)
        return;
    // The visible rows are reloaded to show their new ticks, without animation so that they do not
    // flicker.
    SysView::performWithoutAnimation([&] {
        table->reloadRowsAtIndexPathsWithRowAnimation(table->indexPathsForVisibleRows(),
                                                      SysTableViewRowAnimation::none);
    });
    // `first` is a position in the full list, while the table may have fewer rows at this moment;
    // scrolling to a row it does not have would fail.
    if (first && *first < table->numberOfRowsInSection(0))
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(SysIndexPath::forRowInSection(*first, 0),
                                                              SysTableViewScrollPosition::none, true);
}

void LDFriendPickerViewController::showMessageViewController() {
    // The message screen, where the player edits the default message for the ticked friends; it
    // answers through `gameInviteMessageViewControllerDidFinishWithMessage`.
    if (!_messageViewController) {
        _messageViewController = make<LDGameInviteMessageViewController>();
        _messageViewController->setTheme(_theme);
        _messageViewController->setDelegate(
            WeakRef<LDGameInviteMessageViewControllerDelegate>(self<LDFriendPickerViewController>()));
        _messageViewController->setDefaultMessage(_inviteMessage.value_or(""));
    }
    _messageViewController->setPlayers(selectedPlayers());
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->pushViewControllerAnimated(_messageViewController, true);
}

void LDFriendPickerViewController::gameInviteMessageViewControllerDidFinishWithMessage(
    const Ref<LDGameInviteMessageViewController>&, const std::optional<std::string>& message) {
    // The delegate may let go of this controller during the call below; `keep` holds it until the
    // navigation stack has been dealt with.
    Ref<LDFriendPickerViewController> keep = self<LDFriendPickerViewController>();
    // An empty message is passed on as no message.
    donePickingPlayersWithMessage(message && !message->empty() ? message : std::nullopt);
    // The owner has popped back to its own screen by now; popping once more must leave it on top.
    Ref<SysNavigationController> navigation = navigationController();
    // Pops only while this controller is still on top. If the owner has already gone back, a
    // further pop would remove the owner's screen instead.
    if (navigation && navigation->topViewController() == self<SysViewController>())
        navigation->popViewControllerAnimated(false);
}

void LDFriendPickerViewController::donePickingPlayersWithMessage(const std::optional<std::string>& message) {
    // Collected before the delegate is called, so the owner gets its own list even if it sets new
    // friends in answer. Resetting the count does not empty it, because the choice is read from
    // the players' status.
    std::vector<Ref<LDPlayer>> chosen = selectedPlayers();
    setNumSelected(0);
    if (Ref<LDFriendPickerViewControllerDelegate> owner = delegate())
        owner->friendPickerViewControllerDidFinishWithPlayersInviteMessage(self<LDFriendPickerViewController>(), chosen,
                                                                           message);
}

// During a search the rows on screen belong to the results table, so code that looks for visible
// rows or the selected one must go through here rather than `tableView`.
Ref<SysTableView> LDFriendPickerViewController::visibleTableView() const {
    if (_searchController && _searchController->isSearchActive() && _searchController->searchDisplayController())
        return _searchController->searchDisplayController()->searchResultsTableView();
    return tableView();
}

// Finds the visible row of a player by identifier. Null is an ordinary answer: a friend scrolled
// out of view has no row, and gets the right tick when the table next prepares one.
Ref<LDFriendPickerCellContents> LDFriendPickerViewController::contentsForItem(const Ref<LDPlayer>& player) const {
    if (!player)
        return nullptr;
    for (const auto& view : visibleContentViewsForTableView(visibleTableView()))
        if (auto row = std::dynamic_pointer_cast<LDFriendPickerCellContents>(view))
            if (row->player() && row->player()->playerID() == player->playerID())
                return row;
    return nullptr;
}

// Flips the tick of a friend whose tap the section has let through; the limit is not checked again
// here. A status other than 0 or 1 changes nothing beyond clearing the table's selection.
void LDFriendPickerViewController::didSelectPlayer(const Ref<LDPlayer>& player) {
    Ref<SysTableView> table = visibleTableView();
    if (table)
        if (auto selected = table->indexPathForSelectedRow())
            table->deselectRowAtIndexPathAnimated(*selected, true);
    bool limitChanged = false;
    if (player->inviteStatus() == 1) {
        player->setInviteStatus(0);
        setNumSelected(_numSelected - 1);
        // True only when the count has just left the limit. With a limit of 3, unticking from 3 to
        // 2 matches and unticking from 2 to 1 does not; in the other branch, ticking from 2 to 3
        // matches. Other rows need an update only at these two steps.
        limitChanged = _numSelected == _maxPlayers - 1;
    } else if (player->inviteStatus() == 0) {
        player->setInviteStatus(1);
        setNumSelected(_numSelected + 1);
        limitChanged = _numSelected == _maxPlayers;
    } else {
        return;
    }
    if (Ref<LDFriendPickerCellContents> row = contentsForItem(player)) {
        row->setInviteStatus(player->inviteStatus());
        row->setNeedsDisplay();
    }
    if (limitChanged)
        updateEnabledStateForVisibleCells();
    if (Ref<SysBarButtonItem> button = doneButton())
        button->setEnabled(_numSelected >= 1);
}

void LDFriendPickerViewController::updateEnabledStateForVisibleCells() {
    Ref<SysTableView> table = visibleTableView();
    if (!table)
        return;
    // At the limit, unticked rows lose their selection highlight, while ticked ones keep it
    // because they can still be unticked. Below the limit all visible rows get it back.
    bool atLimit = _numSelected >= _maxPlayers;
    for (const auto& cell : table->visibleCells()) {
        auto row = std::dynamic_pointer_cast<LDTableViewCell>(cell);
        auto contents = row ? std::dynamic_pointer_cast<LDFriendPickerCellContents>(row->contents()) : nullptr;
        if (!contents)
            continue;
        bool ticked = contents->player() && contents->player()->inviteStatus() == 1;
        cell->setSelectionStyle(atLimit && !ticked ? SysTableViewCellSelectionStyle::none
                                                   : SysTableViewCellSelectionStyle::blue);
        // Redrawn whether or not the selection style has changed.
        contents->setNeedsDisplay();
    }
}

} // namespace ludora
