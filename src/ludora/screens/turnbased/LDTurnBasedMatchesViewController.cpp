/*
 * Runs the match list screen: it keeps the list up to date, opens the new-match screen when there
 * are no matches, and tells the game what the player chose. An update asks the data source for
 * summaries and then details, and the refilled sections reload the table. Selections and swipes
 * arrive as actions from the sections. A swipe moves or removes the row first and calls the
 * service afterwards, between `changeWillBegin` and `changeDidEnd`, so that an older load's answer
 * cannot bring the row back; a fresh update follows. Calls to the service hold the screen strongly
 * until they answer.
 */
#include "ludora/screens/turnbased/LDTurnBasedMatchesViewController.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/controls/LDNavigationBarAdditions.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDTurnBasedEventHandler.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/turnbased/LDTurnBasedInviteViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesDataSource.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesSection.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewControllerDelegate.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDViewControllerAdditions.h"

#include <algorithm>

namespace ludora {

namespace {

// Names the delayed call made in `updateLater`; the work itself is in the closure passed along
// with it.
const SysAction<> updateLaterAction{"_ldSetContentsNeedUpdate"};

/// The table sections of the list: the game's header, then the four match sections in order.
constexpr std::size_t invitationTableSection = 1;
// These numbers must follow the order in which the data source's constructor sets its content
// sections. They pick both the action for a swiped row and the place where a finished match is
// inserted.
constexpr std::size_t yourTurnTableSection = 2;
constexpr std::size_t otherTurnTableSection = 3;
constexpr std::size_t finishedTableSection = 4;

bool isTablet() {
    return SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad;
}

std::string participantDescription(const Ref<LDTurnBasedParticipant>& participant) {
    return participant ? participant->description() : std::string("(null)");
}

} // namespace

LDTurnBasedMatchesViewController::LDTurnBasedMatchesViewController(Ref<LDMatchRequest> request)
    : LDTableViewControllerV2(SysTableViewStyle::grouped)
    , _matchRequest(std::move(request)) {}

LDTurnBasedMatchesViewController::~LDTurnBasedMatchesViewController() {
    LDUITheme::sharedTheme()->clearResourceCache();
}

void LDTurnBasedMatchesViewController::didConstruct() {
    LDTableViewControllerV2::didConstruct();
    // The `ludora::` prefix is needed: inside the class the plain name means the method, which
    // hides the action of the same name.
    handleAction(ludora::didSelectMatch, std::function<void(Ref<LDTurnBasedMatch>)>(
                                             [this](Ref<LDTurnBasedMatch> match) { didSelectMatch(match); }));
    handleAction(
        ludora::tableViewDidDeleteMatchWithIndexPathFromSection,
        std::function<void(Ref<LDTableView>, Ref<LDTurnBasedMatch>, SysIndexPath, Ref<LDTurnBasedMatchesSection>)>(
            [this](Ref<LDTableView> table, Ref<LDTurnBasedMatch> match, SysIndexPath path,
                   Ref<LDTurnBasedMatchesSection> section) {
                tableViewDidDeleteMatchWithIndexPathFromSection(table, match, path, section);
            }));
}

void LDTurnBasedMatchesViewController::tellGame(
    const std::function<void(LDTurnBasedMatchmakerViewControllerDelegate&,
                             const Ref<LDTurnBasedMatchmakerViewController>&)>& call) const {
    // A game that dismissed and let go of the screen while a load ran hears nothing of it.
    Ref<LDTurnBasedMatchmakerViewController> screen = matchmakerViewController();
    // Both objects are held in locals for the length of the call, so a game that lets go of the
    // screen from within its callback does not destroy what is still in use.
    Ref<LDTurnBasedMatchmakerViewControllerDelegate> game = delegate();
    if (screen && game)
        call(*game, screen);
}

void LDTurnBasedMatchesViewController::tellGameOfError(const Ref<SysError>& error) const {
    tellGame(
        [&](auto& game, const auto& screen) { game.turnBasedMatchmakerViewControllerDidFailWithError(screen, error); });
}

DwEdgeInsets LDTurnBasedMatchesViewController::formSheetInsets() {
    if (!isTablet())
        return {};
    // Called only for its effect: the insets are filled in by `loadView`, so the view has to be
    // loaded before they are read. Other devices than tablets get zero insets and no early load.
    view();
    return _formSheetInsets;
}

void LDTurnBasedMatchesViewController::prepareDataSource() {
    // The data source is made at the first update and then kept, along with its players and
    // sections. Code that can run earlier, such as `title`, has to check for null.
    if (!_matchesDataSource) {
        _matchesDataSource = make<LDTurnBasedMatchesDataSource>();
        // The rows change with the sections, in the same turn: a late reload, or a delete confirmation
        // left standing, would index rows that have gone or act on another match.
        WeakRef<LDTurnBasedMatchesViewController> weak = self<LDTurnBasedMatchesViewController>();
        // The screen owns the data source and the data source owns this handler, so a strong
        // reference here would be a cycle that keeps both alive.
        _matchesDataSource->setSectionsRefilledHandler([weak] {
            Ref<LDTurnBasedMatchesViewController> me = weak.lock();
            if (!me)
                return;
            if (Ref<SysTableView> table = me->tableView())
                table->reloadData();
            me->cancelSwipeToDeleteConfirmation();
        });
    }
    // A reset detaches the data source; the next update attaches it again.
    if (sectionDataSource() != _matchesDataSource)
        setSectionDataSource(_matchesDataSource);
}

// Only tells the game; nothing here takes the screen down.
void LDTurnBasedMatchesViewController::cancelButtonPressed() {
    tellGame([](auto& game, const auto& screen) { game.turnBasedMatchmakerViewControllerWasCancelled(screen); });
}

void LDTurnBasedMatchesViewController::showInviteControllerAnimated(bool animated) {
    auto invite = make<LDTurnBasedInviteViewController>(_matchRequest);
    invite->setDelegate(
        std::static_pointer_cast<LDTurnBasedInviteViewControllerDelegate>(self<LDTurnBasedMatchesViewController>()));
    // There is a list to go back to only if this screen shows existing matches and the last
    // summaries had some. Then the new-match screen gets no Cancel button. With no identifiers, as
    // for a player without matches, it gets one, and pressing it cancels the whole matchmaker.
    bool listBehind = _showingExistingMatches && _matchesDataSource && !_matchesDataSource->matchIDs().empty();
    invite->setShowCancelButton(!listBehind);
    if (listBehind)
        navigationItem()->setTitle(LDLocalizedString("TURN_BASED_MATCHMAKER_GAMES"));
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->pushViewControllerAnimated(invite, animated);
}

void LDTurnBasedMatchesViewController::turnBasedInviteViewControllerWasCancelled(
    const Ref<LDTurnBasedInviteViewController>&) {
    // The same test as when the screen was pushed, but made afresh, since a refresh may have
    // changed the identifiers meanwhile. With a list behind, the player returns to it; otherwise
    // the cancel goes on to the game.
    if (_showingExistingMatches && _matchesDataSource && !_matchesDataSource->matchIDs().empty()) {
        if (Ref<SysNavigationController> navigation = navigationController())
            navigation->popToViewControllerAnimated(self<SysViewController>(), true);
        return;
    }
    cancelButtonPressed();
}

// The new-match screen hands over just an identifier, so the match is loaded with its details
// before the game hears of it. The game gets either the match or the error, not both.
void LDTurnBasedMatchesViewController::turnBasedInviteViewControllerDidCreateSession(
    const Ref<LDTurnBasedInviteViewController>&, const std::optional<std::string>& matchID) {
    Ref<LDTurnBasedMatchesViewController> me = self<LDTurnBasedMatchesViewController>();
    LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(
        matchID, [me](const Ref<LDTurnBasedMatch>& match, const Ref<SysError>& error) {
            if (error)
                me->tellGameOfError(error);
            else
                me->tellGame([&](auto& game, const auto& screen) {
                    game.turnBasedMatchmakerViewControllerDidFindMatch(screen, match);
                });
        });
}

void LDTurnBasedMatchesViewController::turnBasedInviteViewControllerDidFailWithError(
    const Ref<LDTurnBasedInviteViewController>&, const Ref<SysError>& error) {
    tellGameOfError(error);
}

void LDTurnBasedMatchesViewController::loadView() {
    LDTableViewControllerV2::loadView();
    // Without existing matches to show, the new-match screen goes on top at once and without
    // animation. Clearing `_showingExistingMatches` first matters, because
    // `showInviteControllerAnimated` reads it to decide on the Cancel button.
    if (!_showExistingMatches) {
        _showingExistingMatches = false;
        showInviteControllerAnimated(false);
    }
    Ref<SysNavigationController> navigation = navigationController();
    if (isTablet()) {
        // Without a navigation controller there is nothing to frame, and the insets stay zero.
        _formSheetInsets = navigation ? _ldAddFormSheetFrameImages(navigation) : DwEdgeInsets{};
        set_ldShadowStyle(self<SysViewController>(), LDShadowStyle::none);
    }
    if (navigation && navigation->navigationBar())
        _ldApplyThemeNavbarStyle(*navigation->navigationBar(), LDUITheme::sharedTheme(), int(LDNavbarStyle::formSheet));

    if (Ref<SysTableView> table = tableView()) {
        table->setAllowsSelection(true);
        table->setAllowsSelectionDuringEditing(true);
        table->setBackgroundColor(SysColor::clearColor());
        table->setSeparatorStyle(SysTableViewSeparatorStyle::none);
        table->setSectionHeaderHeight(0);
        table->setSectionFooterHeight(0);
    }
    setShouldDelayTableReloadForDeselectAnimation(true);

    // The bar buttons belong to the screen's own navigation item, so their closures hold the
    // screen weakly to avoid a cycle. The notification closures below use the same weak reference
    // and do nothing once the screen is gone.
    WeakRef<LDTurnBasedMatchesViewController> weak = self<LDTurnBasedMatchesViewController>();
    Ref<SysNavigationItem> item = navigationItem();
    item->setLeftBarButtonItem(make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, [weak](const auto&) {
        if (Ref<LDTurnBasedMatchesViewController> me = weak.lock())
            me->cancelButtonPressed();
    }));
    // Under this restriction the button is left out altogether, not just disabled;
    // `updateRightButton` then finds none and does nothing.
    if (!LDPreferences::sharedPreferences()->isAddingFriendsRestricted())
        item->setRightBarButtonItem(make<SysBarButtonItem>(SysBarButtonSystemItem::add, [weak](const auto&) {
            if (Ref<LDTurnBasedMatchesViewController> me = weak.lock())
                me->addPressed();
        }));

    SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
    // Only notices sent by the local player object count here, while the turn events below are
    // taken from any sender.
    _authenticationSubscription =
        center.addObserver(LDPlayerAuthenticationDidChangeNotificationName, LDLocalPlayer::localPlayer().get(),
                           [weak](const SysNotification&) {
                               if (Ref<LDTurnBasedMatchesViewController> me = weak.lock())
                                   me->authenticatedStatusChanged();
                           });
    _turnSubscription =
        center.addObserver(LDInternalTurnBasedGameEventNotification, nullptr, [weak](const SysNotification&) {
            if (Ref<LDTurnBasedMatchesViewController> me = weak.lock())
                me->receivedTurnBasedNotification();
        });
}

void LDTurnBasedMatchesViewController::viewDidUnload() {
    LDTableViewControllerV2::viewDidUnload();
    // The map is emptied in place because the sections hold the same one. The next details load
    // finds the players unknown and asks for them again.
    if (_matchesDataSource)
        _matchesDataSource->players()->clear();
}

void LDTurnBasedMatchesViewController::updateRightButton(bool restricted) {
    // The button works only for a signed-in player, whatever the restriction passed in says.
    if (const Ref<SysBarButtonItem>& add = navigationItem()->rightBarButtonItem())
        add->setEnabled(LDLocalPlayer::localPlayer()->isAuthenticated() && !restricted);
}

void LDTurnBasedMatchesViewController::authenticatedStatusChanged() {
    navigationItem()->setTitle(title());
    updateRightButton(LDPreferences::sharedPreferences()->isMultiplayerGamingRestricted());
    // An update begun while the sign-in ran did nothing; this one must not be taken for it.
    ludora::_ldForceNextContentUpdate(self<SysViewController>());
    ludora::_ldSetContentsNeedUpdateWithHandler(self<SysViewController>(), nullptr);
}

void LDTurnBasedMatchesViewController::receivedTurnBasedNotification() {
    // Unlike a change of sign-in, a turn event does not force the update, so one already under way
    // may stand for it.
    ludora::_ldSetContentsNeedUpdateWithHandler(self<SysViewController>(), nullptr);
}

std::string LDTurnBasedMatchesViewController::title() const {
    // Only matches still being played count. With 2 on your turn, 1 on theirs, 3 invitations and 4
    // finished, the title speaks of 3 games and uses the plural text. Before the first update
    // there is no data source and the count is 0.
    std::size_t games = 0;
    if (_matchesDataSource) {
        if (const auto& yours = _matchesDataSource->yourTurnSection())
            games += yours->matches().size();
        if (const auto& theirs = _matchesDataSource->otherTurnSection())
            games += theirs->matches().size();
    }
    const char* key = games == 1   ? "TURN_BASED_MATCHMAKER_GAMES_SINGULAR"
                      : games == 0 ? "TURN_BASED_MATCHMAKER_GAMES_ZERO"
                                   : "TURN_BASED_MATCHMAKER_GAMES_PLURAL";
    return SysFormat(LDLocalizedString(key), LDFormattedStringWithGroupingFromInteger(std::int64_t(games)));
}

void LDTurnBasedMatchesViewController::viewWillAppear(bool animated) {
    LDTableViewControllerV2::viewWillAppear(animated);
    updateRightButton(LDPreferences::sharedPreferences()->isAddingFriendsRestricted());
}

void LDTurnBasedMatchesViewController::viewDidAppear(bool animated) {
    LDTableViewControllerV2::viewDidAppear(animated);
    // A request that is not valid for turn-based play is reported each time the screen appears;
    // having no request at all is accepted.
    if (_matchRequest && !_matchRequest->isTurnBasedValid())
        tellGameOfError(userErrorForCodeUnderlyingError(LDErrorCode::MatchRequestInvalid));
}

// Without a navigation controller nothing can lie on top, so the screen counts as the top one.
bool LDTurnBasedMatchesViewController::isTopController() {
    Ref<SysNavigationController> navigation = navigationController();
    return !navigation || navigation->topViewController() == self<SysViewController>();
}

void LDTurnBasedMatchesViewController::_ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) {
    prepareDataSource();
    if (Ref<SysTableView> table = tableView())
        if (auto status = std::dynamic_pointer_cast<LDBackgroundView>(table->backgroundView()))
            status->setContentInsets({LDGameDetailHeaderView::defaultRowHeight(), 0, 0, 0});
    // The context returned here ties the end of loading to this update. Each way out of the answer
    // below passes it back once, also when the answer is dropped.
    std::uint64_t context = loadingWillBegin();
    Ref<LDTurnBasedMatchesViewController> me = self<LDTurnBasedMatchesViewController>();
    Ref<LDTurnBasedMatchesDataSource> source = _matchesDataSource;
    // Noted right before the refresh, which notes the same number for itself. The check is
    // repeated in the answer because the data source calls the handler for dropped summaries too,
    // and `matchIDs` would then still be from an earlier load.
    std::uint64_t asked = source->changeNumber();
    source->refreshDataWithCompletionHandlerAndError([me, source, context, asked,
                                                      handler = std::move(handler)](const Ref<SysError>& error) {
        if (!source->isCurrent(asked)) {
            // Asked before one of the list's own changes had reached the service: the list keeps what it
            // shows, and the change's own refresh brings the service's state.
            me->loadingDidCompleteWithContextError(context, error);
            if (handler)
                handler(error);
            return;
        }
        auto count = static_cast<std::int32_t>(source->matchIDs().size());
        // The highest count so far decides how the new-match screen appears once the list is
        // empty. If the first answer has no matches, the maximum is 0 and it is there without
        // animation; if there were 3 before and now 0, the maximum is 3 and it slides in.
        me->_maxMatchesSeen = std::max(me->_maxMatchesSeen, count);
        if (count > 0) {
            source->loadMatchDetailsWithCompletionHandler([me, context, error, handler](const Ref<SysError>& failed) {
                // A failed details load is no empty list: the player is told what went wrong.
                Ref<SysError> reported = error ? error : failed;
                me->loadingDidCompleteWithContextError(context, reported);
                LD_LOG(LDLogBitMatch, "%@", me->description());
                // The title counts the matches in the sections, so it is right only now that they
                // are refilled. The reload after it redraws the rows with the players that came in
                // since the refill.
                me->navigationItem()->setTitle(me->title());
                me->reloadTableData();
                if (handler)
                    handler(reported);
            });
            return;
        }
        me->loadingDidCompleteWithContextError(context, error);
        // Only from the list itself: a new-match screen already on top stays the only one.
        if (me->isTopController())
            me->showInviteControllerAnimated(me->_maxMatchesSeen > 0);
        if (handler)
            handler(error);
    });
}

void LDTurnBasedMatchesViewController::_ldResetContents() {
    // Passing nullopt empties the sections, and the refill handler reloads the table straight
    // away. This has to precede the base reset, while the table still has this data source.
    if (_matchesDataSource)
        _matchesDataSource->matchesLoadedWithCompletionHandler(std::nullopt, nullptr);
    LDTableViewControllerV2::_ldResetContents();
}

void LDTurnBasedMatchesViewController::showInvitationAlertForMatch(const Ref<LDTurnBasedMatch>& match) {
    if (!match)
        return;
    // The invitation is the local player's: its inviter and message are on the local seat.
    Ref<LDTurnBasedParticipant> invited = match->localPlayerParticipant();
    Ref<LDPlayer> inviter;
    // The inviter is looked up only among players already loaded; nothing is fetched here. If the
    // inviter or the display name is missing, the alert uses the general text for an unnamed
    // player, so it never has to wait.
    if (invited && invited->invitedBy() && _matchesDataSource) {
        auto found = _matchesDataSource->players()->find(*invited->invitedBy());
        if (found != _matchesDataSource->players()->end())
            inviter = found->second;
    }
    std::string name =
        inviter && inviter->displayName() ? *inviter->displayName() : LDLocalizedString("AUTO_MATCH_PLAYER");
    std::optional<std::string> message = invited ? invited->inviteMessage() : std::nullopt;
    // An empty message is treated like a missing one, so the alert does not come up with a blank
    // body.
    if (!message || message->empty())
        message = LDLocalizedString("TURN_BASED_MATCHMAKER_INIVATION_ALERT_DEFAULT_MESSAGE");
    // Decline is the alert's cancel button and Accept its first other button, which
    // `alertViewDidDismissWithButtonIndex` receives as 0 and 1.
    auto alert =
        make<SysAlertView>(SysFormat(LDLocalizedString("TURN_BASED_MATCHMAKER_INIVATION_ALERT_TITLE"), name), message,
                           std::static_pointer_cast<SysAlertViewDelegate>(self<LDTurnBasedMatchesViewController>()),
                           LDLocalizedString("DECLINE_INVITE_BUTTON_TITLE"),
                           std::vector<std::string>{LDLocalizedString("ACCEPT_INVITE_BUTTON_TITLE")});
    // The match travels with the alert. The list may be refilled while the alert is up, so a row
    // number would not be a reliable way back to it.
    alert->setContext(match);
    alert->show();
}

void LDTurnBasedMatchesViewController::alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int index) {
    // An alert that carries no match is ignored.
    auto match = std::dynamic_pointer_cast<LDTurnBasedMatch>(alert ? alert->context() : nullptr);
    if (!match)
        return;
    Ref<LDTurnBasedMatchesViewController> me = self<LDTurnBasedMatchesViewController>();
    if (index == 1) {
        match->acceptInviteWithCompletionHandler(
            [me](const Ref<LDTurnBasedMatch>& accepted, const Ref<SysError>& error) {
                // The list is redrawn on success and failure alike. A failure is only logged, and
                // on success the game gets the match from the answer, not the one that was tapped.
                me->reloadTableData();
                if (error) {
                    LD_LOG(LDLogBitError, "accept invite failed");
                    return;
                }
                me->tellGame([&](auto& game, const auto& screen) {
                    game.turnBasedMatchmakerViewControllerDidFindMatch(screen, accepted);
                });
            });
    } else if (index == 0) {
        Ref<LDTurnBasedMatchesDataSource> source = _matchesDataSource;
        if (source)
            source->changeWillBegin();
        match->declineInviteWithCompletionHandler([me, source](const Ref<SysError>&) {
            // The change must end before the update is asked for. With the number at 1 during the
            // change, an update asked first would note 1, the end would make it 2, and the answer
            // would be dropped. The update runs after a failed decline too, so the list shows the
            // service's state again.
            if (source)
                source->changeDidEnd();
            me->updateNow();
        });
    }
}

void LDTurnBasedMatchesViewController::didSelectMatch(const Ref<LDTurnBasedMatch>& match) {
    if (!match)
        return;
    Ref<LDTurnBasedParticipant> mine = match->localPlayerParticipant();
    // The status alone decides, not the section: an invited player gets the question even if the
    // match is listed under their turn.
    if (mine && mine->status() == LDTurnBasedParticipantStatus::Invited) {
        showInvitationAlertForMatch(match);
        return;
    }
    Ref<LDTurnBasedMatchesViewController> me = self<LDTurnBasedMatchesViewController>();
    // The details load leaves the game data out, so it is fetched now, before the game is given
    // the match.
    match->loadMatchDataWithCompletionHandler([me, match](const std::optional<SysData>&, const Ref<SysError>& error) {
        if (error)
            me->tellGameOfError(error);
        else
            me->tellGame([&](auto& game, const auto& screen) {
                game.turnBasedMatchmakerViewControllerDidFindMatch(screen, match);
            });
    });
}

void LDTurnBasedMatchesViewController::updateNow() {
    // The refresh after one of the list's own changes runs even when another has just begun: that one may
    // have been asked before the service had the change, and its answer is dropped.
    Ref<SysViewController> me = self<SysViewController>();
    // The force applies to the next update, so it has to come before the request.
    ludora::_ldForceNextContentUpdate(me);
    ludora::_ldSetContentsNeedUpdateWithHandler(me, nullptr);
}

void LDTurnBasedMatchesViewController::updateLater() {
    Ref<LDTurnBasedMatchesViewController> me = self<LDTurnBasedMatchesViewController>();
    // Used after a swipe, where the row has already moved; a declined alert updates at once
    // instead. The closure keeps the screen alive for the quarter of a second.
    SysDelayedPerform::performAfterDelay(me, updateLaterAction, nullptr, 0.25, [me] { me->updateNow(); });
}

// Moves a match between the sections first and then tells the table, so that its row counts
// already fit the one deletion and one insertion. `path` is the row's old place. The data source
// and both sections must exist; nothing here checks for them.
void LDTurnBasedMatchesViewController::moveToFinished(const Ref<LDTurnBasedMatch>& match,
                                                      const Ref<LDTurnBasedMatchesSection>& from,
                                                      const SysIndexPath& path) {
    const Ref<LDTurnBasedMatchesSection>& finished = _matchesDataSource->finishedSection();
    auto& list = from->matches();
    // `match` must not refer to an element of this very list, since `remove` shifts the elements
    // while it still compares with it. The swipe handler passes its own copy.
    list.erase(std::remove(list.begin(), list.end(), match), list.end());
    finished->matches().push_back(match);
    LDSortMatchesLatestFirst(finished->matches());
    // The new row is known only after sorting. With finished matches dated 900 and 500, one dated
    // 700 is added last, sorts into the middle and is inserted at row 1.
    auto at = std::find(finished->matches().begin(), finished->matches().end(), match);
    std::size_t row = static_cast<std::size_t>(at - finished->matches().begin());
    if (Ref<SysTableView> table = tableView()) {
        table->beginUpdates();
        table->deleteRowsAtIndexPathsWithRowAnimation({path}, SysTableViewRowAnimation::fade);
        table->insertRowsAtIndexPathsWithRowAnimation({SysIndexPath({finishedTableSection, row})},
                                                      SysTableViewRowAnimation::fade);
        table->endUpdates();
    }
}

// The section number in `path` picks the action; `section` is only checked for null. In the four
// match sections the row goes before the service is asked. If the call fails the row is not put
// back here: the update that follows shows what the service has.
void LDTurnBasedMatchesViewController::tableViewDidDeleteMatchWithIndexPathFromSection(
    const Ref<LDTableView>& table, const Ref<LDTurnBasedMatch>& match, const SysIndexPath& path,
    const Ref<LDTurnBasedMatchesSection>& section) {
    if (!match || !section || !_matchesDataSource)
        return;
    Ref<LDTurnBasedMatchesViewController> me = self<LDTurnBasedMatchesViewController>();
    Ref<LDTurnBasedMatchesDataSource> source = _matchesDataSource;
    Ref<LDTurnBasedParticipant> mine = match->localPlayerParticipant();
    // The status serves the log messages only; an unexpected one does not stop the deletion.
    LDTurnBasedParticipantStatus status = mine ? mine->status() : LDTurnBasedParticipantStatus::Unknown;
    SysView::performWithoutAnimation([&] {
        switch (path.section()) {
        case invitationTableSection:
            moveToFinished(match, source->invitationSection(), path);
            source->changeWillBegin();
            match->declineInviteWithCompletionHandler([me, source](const Ref<SysError>& error) {
                source->changeDidEnd();
                // Once the last invitation is gone, the section is reloaded so that its header,
                // which depends on there being matches, goes too.
                if (error)
                    LD_LOG(LDLogBitError, "decline invite failed");
                else if (source->invitationSection()->matches().empty())
                    if (Ref<SysTableView> shown = me->tableView())
                        shown->reloadSectionsWithRowAnimation({invitationTableSection},
                                                              SysTableViewRowAnimation::automatic);
                me->updateLater();
            });
            break;
        case yourTurnTableSection:
            if (status != LDTurnBasedParticipantStatus::Active)
                LD_LOG(LDLogBitError, "localParticipant: %@ has unexpected status for being their turn in match: %@",
                       participantDescription(mine), match->description());
            moveToFinished(match, source->yourTurnSection(), path);
            source->changeWillBegin();
            // Quitting on one's own turn is left to the game: the match data is loaded first, then
            // the game is told that the player quit. No quit is sent to the service from here,
            // unlike in the next case.
            match->loadMatchDataWithCompletionHandler(
                [me, source, match](const std::optional<SysData>&, const Ref<SysError>& error) {
                    source->changeDidEnd();
                    if (error)
                        me->tellGameOfError(error);
                    else
                        me->tellGame([&](auto& game, const auto& screen) {
                            game.turnBasedMatchmakerViewControllerPlayerQuitForMatch(screen, match);
                        });
                    me->updateLater();
                });
            break;
        case otherTurnTableSection:
            if (status != LDTurnBasedParticipantStatus::Active)
                LD_LOG(LDLogBitError, "localParticipant: %@ has unexpected status for being active in match: %@",
                       participantDescription(mine), match->description());
            moveToFinished(match, source->otherTurnSection(), path);
            source->changeWillBegin();
            // Out of turn the service can be told directly, and the game is not involved. The
            // error is not looked at; the update shows the outcome either way.
            match->participantQuitOutOfTurnWithOutcomeWithCompletionHandler(LDTurnBasedMatchOutcomeQuit,
                                                                            [me, source](const Ref<SysError>&) {
                                                                                source->changeDidEnd();
                                                                                me->updateLater();
                                                                            });
            break;
        case finishedTableSection: {
            if (status != LDTurnBasedParticipantStatus::Done)
                LD_LOG(LDLogBitError, "localParticipant: %@ has unexpected status for being finished in a match: %@",
                       participantDescription(mine), match->description());
            // A finished match has no further section to go to, so its row is deleted without an
            // insertion. The list shrinks before the table is told, as in `moveToFinished`.
            auto& list = source->finishedSection()->matches();
            list.erase(std::remove(list.begin(), list.end(), match), list.end());
            if (Ref<SysTableView> shown = tableView()) {
                shown->beginUpdates();
                shown->deleteRowsAtIndexPathsWithRowAnimation({path}, SysTableViewRowAnimation::automatic);
                shown->endUpdates();
            }
            source->changeWillBegin();
            match->removeWithCompletionHandler([me, source](const Ref<SysError>&) {
                source->changeDidEnd();
                me->updateLater();
            });
            break;
        }
        // Reached for the header section, index 0, or an index past the four groups. No match is
        // touched, though the table is still reloaded below.
        default:
            LD_LOG(LDLogBitError, "We should not be able to delete indexPath: %@", path.description());
            break;
        }
        if (table)
            table->reloadData();
    });
}

std::string LDTurnBasedMatchesViewController::description() const {
    return SysFormat("<%@ %lx\ndataSource:%@\n", className(), reinterpret_cast<std::uintptr_t>(this),
                     _matchesDataSource ? _matchesDataSource->description() : std::string("(null)"));
}

} // namespace ludora
