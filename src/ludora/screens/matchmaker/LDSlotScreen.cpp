// The slot screens' shared lifecycle: construction, the view's common set-up and first appearance, the
// title bar, the sign-in and foreground notices, the friends and ranks loads, the push check and the
// friend picker's launch.

#include "ludora/screens/matchmaker/LDSlotScreen.h"

#include "ludora/controls/LDButton.h"
#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/controls/LDMatchmakerNavView.h"
#include "ludora/controls/LDNavigationBarAdditions.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/core/LDPercentileStrings.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/requests/LDIsPushEnabledRequest.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/players/LDScore.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ludora {

namespace {

// The handlers are tied to these objects: didConstruct binds play, and makeSlotButtons binds the
// other two. They live at namespace scope because addPlayButton passes the bar item the address of
// playAction, which has to stay valid for as long as the button may send it.
const SysAction<> playAction{"play"};
const SysAction<> addPlayerAction{"addPlayer"};
const SysAction<> removePlayerAction{"removePlayer"};

bool isLandscape(SysInterfaceOrientation orientation) {
    return orientation == SysInterfaceOrientation::landscapeLeft ||
           orientation == SysInterfaceOrientation::landscapeRight;
}

/// A real player of a load's answer: a failed load stands the shared placeholder in for each one.
bool isRealPlayer(const Ref<LDPlayer>& player) {
    return player && !player->isUnknownPlayer() && player->playerID() && !player->playerID()->empty();
}

// Neither argument may be null. Matching goes by identifier and not by object, so a friend that
// comes back as a different object in a later load still counts as the same player.
bool sameID(const Ref<LDPlayer>& a, const Ref<LDPlayer>& b) {
    return a->playerID() == b->playerID();
}

bool contains(const std::vector<Ref<LDPlayer>>& players, const Ref<LDPlayer>& player) {
    return std::any_of(players.begin(), players.end(), [&](const Ref<LDPlayer>& p) { return sameID(p, player); });
}

void sortPlayers(std::vector<Ref<LDPlayer>>& players) {
    std::sort(players.begin(), players.end(), compareSlotPlayers);
}

} // namespace

// A null player or one without a sort name compares as the empty string and so lands ahead of the
// named ones. Equal names give false both ways, as std::sort requires of its comparison, and their
// order among themselves is unspecified.
bool compareSlotPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second) {
    std::string a = first ? first->sortName().value_or("") : std::string();
    std::string b = second ? second->sortName().value_or("") : std::string();
    return SysStringLocalizedCaseInsensitiveCompare(a, b) < 0;
}

// The one placeholder taken here stands for any number of empty slots. isEmptySlot compares
// references, so code that empties a slot has to store _emptyPlayer itself and not another unknown
// player.
LDSlotScreen::LDSlotScreen(Ref<LDMatchRequest> request, LDSlotRules rules)
    : LDTableViewController(SysTableViewStyle::grouped)
    , _rules(std::move(rules))
    , _matchRequest(std::move(request))
    , _emptyPlayer(LDPlayer::unknownPlayer())
    , _timerTarget(make<SysObject>()) {}

LDSlotScreen::~LDSlotScreen() = default;

bool LDSlotScreen::isTablet() {
    return SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad;
}

void LDSlotScreen::startWithLocalPlayer() {
    // Nothing is reserved from the request: its numbers are the game's and may be anything.
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    local->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::ready));
    _invitedFriends.push_back(local);
    if (!_matchRequest)
        return;
    // One place goes to the local player, so a maximum of 4 leaves 3 invites. The sum is done in
    // 64 bits and capped at INT32_MAX before narrowing; a maximum of 0 gives -1, which
    // offerPlayersToInvite treats like no invites left.
    _numberOfInvitesRemaining = static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(_matchRequest->maxPlayers()) - 1, INT32_MAX));
    // An empty list is left unset, so the later checks of _playersToInvite need not tell "none"
    // from "an empty list".
    if (_matchRequest->playersToInvite() && !_matchRequest->playersToInvite()->empty())
        _playersToInvite = _matchRequest->playersToInvite();
}

// Null until addPlayButton has run, which is why the callers test the result before using it.
Ref<SysBarButtonItem> LDSlotScreen::playButton() {
    return navigationItem()->rightBarButtonItem();
}

DwEdgeInsets LDSlotScreen::formSheetInsets() {
    if (!isTablet())
        return {};
    // The result is dropped: the call is there so that the view exists before the insets are read,
    // since applyFormSheet records them as part of the view's set-up.
    view();
    return _formSheetInsets;
}

// Has to come before addPlayButton, which uses the _theme set here, and before showRequest, whose
// range text is skipped while there is no _navView. The spinner is made here but joins the view
// hierarchy in prepareToAppear.
void LDSlotScreen::setUpTableBarAndTitle() {
    _theme = LDUITheme::sharedTheme();
    if (Ref<LDTableView> table = ldTableView()) {
        table->setSeparatorStyle(SysTableViewSeparatorStyle::none);
        table->setBecomeFirstResponderOnTouch(false);
    }
    Ref<SysNavigationController> navigation = navigationController();
    if (navigation && navigation->navigationBar())
        _ldApplyThemeNavbarStyle(*navigation->navigationBar(), _theme, int(LDNavbarStyle::formSheet));
    _navView = make<LDMatchmakerNavView>();
    _navView->titleLabel()->setText(LDLocalizedString("LDMATCHMAKERVIEWCONTROLLER_TITLE"));
    navigationItem()->setTitleView(_navView);
    _navSpinner = make<SysActivityIndicatorView>(SysActivityIndicatorViewStyle::white);
    _navSpinner->setAutoresizingMask(SysViewAutoresizingFlexibleLeftMargin);
    _navSpinner->setHidesWhenStopped(true);
    _navSpinner->setUserInteractionEnabled(false);
}

void LDSlotScreen::didConstruct() {
    LDTableViewController::didConstruct();
    handleAction(playAction, std::function<void()>([this] { play(); }));
}

void LDSlotScreen::addPlayButton() {
    navigationItem()->setRightBarButtonItem(make<LDFocusedBarButtonItem>(LDLocalizedString("PLAY_NOW_BUTTON_TITLE"),
                                                                         _theme, self<SysResponder>(), &playAction));
}

void LDSlotScreen::showRequest() {
    if (!_matchRequest)
        return;
    setPlayerRangeText();
    // While a handed-in match's players are still loading, the slots are not padded, as those
    // players may fill them. The padding is a separate method so that it can also run later by
    // itself.
    if (!_loadingExistingPlayers)
        fillEmptySlotsToMinimum();
}

void LDSlotScreen::fillEmptySlotsToMinimum() {
    // Only a request that can be played fills slots: its numbers are the game's and may be anything.
    if (!isValidRequest())
        return;
    // With the local player in place and a minimum of 4, three references to the same placeholder
    // are added. When the slots already reach the minimum nothing happens, so calling this again
    // is harmless.
    while (_invitedFriends.size() < _matchRequest->minPlayers())
        _invitedFriends.push_back(_emptyPlayer);
}

void LDSlotScreen::applyFormSheet() {
    if (!isTablet())
        return;
    Ref<SysNavigationController> navigation = navigationController();
    // Once _setupNotifications is set, the frame images are not added again and the insets from
    // the earlier call stay in force. Without a navigation controller the insets are zero.
    if (!_setupNotifications)
        _formSheetInsets = navigation ? _ldAddFormSheetFrameImages(navigation) : DwEdgeInsets{};
    set_ldShadowStyle(self<SysViewController>(), LDShadowStyle::none);
}

void LDSlotScreen::makeSlotButtons() {
    // Falls back to the shared theme in case setUpTableBarAndTitle has not stored one yet.
    Ref<LDUITheme> theme = _theme ? _theme : LDUITheme::sharedTheme();
    _addRemovePlayersView = make<SysView>();
    _addRemovePlayersView->setOpaque(false);
    _addRemovePlayersView->setBackgroundColor(SysColor::clearColor());
    auto font = theme->font(LDThemeFont::matchmakerButtonFontOfSize, isTablet() ? 15 : 13);
    // Makes a button inside _addRemovePlayersView, which must therefore exist already. No frame is
    // set here: layoutSlotButtons gives the sizes.
    auto makeButton = [&](const char* title, const SysAction<>& action) {
        auto button = make<LDButton>(theme);
        button->setTitleForState(LDLocalizedString(title), SysControlStateNormal);
        if (button->titleLabel()) {
            button->titleLabel()->setFont(font);
            // The buttons have a fixed width, so a long translated title shrinks to fit.
            button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        }
        button->addTargetActionForControlEvents(self<SysResponder>(), action, SysControlEventTouchUpInside);
        _addRemovePlayersView->addSubview(button);
        return button;
    };
    handleAction(addPlayerAction, std::function<void()>([this] { addPlayer(); }));
    handleAction(removePlayerAction, std::function<void()>([this] { removePlayer(); }));
    _removePlayerButton = makeButton("REMOVE_PLAYER_BUTTON", removePlayerAction);
    _addPlayerButton = makeButton("ADD_PLAYER_BUTTON", addPlayerAction);
}

void LDSlotScreen::showLoadingExistingPlayers() {
    if (!_matchRequest || !_loadingExistingPlayers)
        return;
    Ref<LDTableView> table = ldTableView();
    // The background may be absent or of another class, and then there is no loading look to
    // switch on; Play is still turned off below.
    if (auto status = table ? std::dynamic_pointer_cast<LDBackgroundView>(table->backgroundView()) : nullptr)
        status->setLoading(true);
    if (Ref<SysBarButtonItem> play = playButton())
        play->setEnabled(false);
}

// The status is written to the shared local player, the same object that startWithLocalPlayer put
// in the first slot. The signed-in branch leaves both that status and the Play button as they are.
void LDSlotScreen::applySignInState() {
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    if (!local->isAuthenticated()) {
        if (Ref<SysBarButtonItem> play = playButton())
            play->setEnabled(false);
        local->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::waitingForSignIn));
    } else if (_matchRequest) {
        fillDefaultMessage();
    }
}

void LDSlotScreen::fillDefaultMessage() {
    // A message that is already set is kept, so running this again after another sign-in does not
    // overwrite it.
    if (_invitationMessage)
        return;
    Ref<LDGame> game = LDGame::currentGame();
    // A game without a known name puts an empty string into the format.
    _invitationMessage = SysFormat(LDLocalizedString("DEFAULT_GAME_INVITATION_MESSAGE_FORMAT"),
                                   game && game->name() ? *game->name() : std::string());
}

void LDSlotScreen::observeSignInAndForeground() {
    // A second call does nothing. The flag stays set even after stopObservingSignInAndForeground,
    // so a screen subscribes once in its life.
    if (_observingSignIn)
        return;
    _observingSignIn = true;
    // The handlers hold the screen weakly: the notification centre must not keep it alive, and a
    // notice that arrives after it is gone is ignored.
    WeakRef<LDSlotScreen> weak = self<LDSlotScreen>();
    SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
    _authenticationSubscription = center.addObserver(LDPlayerAuthenticationDidChangeNotificationName,
                                                     LDLocalPlayer::localPlayer().get(), [weak](const auto&) {
                                                         if (auto me = weak.lock())
                                                             me->authenticatedStatusChanged();
                                                     });
    // The foreground notice serves to repeat the push check, and a screen without a request does
    // without it.
    if (_matchRequest)
        _foregroundSubscription =
            center.addObserver(SysApplicationWillEnterForegroundNotification, nullptr, [weak](const auto&) {
                if (auto me = weak.lock())
                    me->applicationWillEnterForeground();
            });
}

void LDSlotScreen::stopObservingSignInAndForeground() {
    _authenticationSubscription.cancel();
    _foregroundSubscription.cancel();
}

void LDSlotScreen::prepareToAppear() {
    if (Ref<SysWindow> window = view()->window())
        if (Ref<SysResponder> first = window->firstResponder())
            first->resignFirstResponder();
    // Putting the keyboard away happens on each appearance; what follows runs once per loaded
    // view, as viewDidUnload clears _didLayout.
    if (_didLayout)
        return;
    // The spinner sits over the Play button when that has a custom view, otherwise in the
    // navigation bar. It must be attached before the layout below, because
    // updateNavViewLayoutForOrientation picks its frame by the same choice and in that holder's
    // coordinates.
    if (_navSpinner && !_navSpinner->superview()) {
        Ref<SysBarButtonItem> play = playButton();
        Ref<SysNavigationController> navigation = navigationController();
        if (play && play->customView())
            play->customView()->addSubview(_navSpinner);
        else if (navigation && navigation->navigationBar())
            navigation->navigationBar()->addSubview(_navSpinner);
    }
    layoutSubviewsForInterfaceOrientation(interfaceOrientation());
    _didLayout = true;
}

// The request is judged first, so an invalid one is reported as such even where multiplayer is
// restricted. A screen without a request goes straight to the restriction check. On true the
// screen has been ended and the caller should stop its start-up.
bool LDSlotScreen::finishIfUnableToStart() {
    if (_matchRequest && !isValidRequest()) {
        finishWithError(userErrorForCodeUnderlyingError(LDErrorCode::MatchRequestInvalid));
        return true;
    }
    if (LDPreferences::sharedPreferences()->isMultiplayerGamingRestricted()) {
        finishWithError(userErrorForCodeUnderlyingError(LDErrorCode::ParentalControlsBlocked));
        return true;
    }
    return false;
}

void LDSlotScreen::offerPlayersToInvite() {
    if (!_playersToInvite || _numberOfInvitesRemaining < 1)
        return;
    showFriendPicker();
    // showFriendPicker may merely have begun to wait for the push answer, or the friends may not
    // be known yet. The ticking is then left to the completion of checkIfPushEnabled or of
    // loadFriends, whichever finds both the picker and the friends in place.
    if (_friendPlayers && _friendPicker)
        preselectPlayersToInvite();
}

void LDSlotScreen::preselectPlayersToInvite() {
    if (!_playersToInvite || !_friendPicker)
        return;
    _friendPicker->selectFriends(std::set<std::string>(_playersToInvite->begin(), _playersToInvite->end()));
    // Cleared once handed over, so these players are ticked a single time and not again when the
    // picker is next opened.
    _playersToInvite.reset();
}

bool LDSlotScreen::isLeavingForGood() {
    // A screen merely covered (by the sign-in screens, say) still wants to hear of the sign-in, and a
    // pushed friend picker leaves this screen below it on the stack, which is no departure either.
    Ref<SysNavigationController> navigation = navigationController();
    // Popped means that there is a navigation controller but its stack no longer contains this
    // screen. Without one, being dismissed is the sole sign of leaving.
    bool popped = navigation && std::find(navigation->viewControllers().begin(), navigation->viewControllers().end(),
                                          self<SysViewController>()) == navigation->viewControllers().end();
    return isBeingDismissed() || popped;
}

void LDSlotScreen::didReceiveMemoryWarning() {
    // The picker can be rebuilt: showFriendPicker makes a new one when needed and hands it the
    // friends, ranks and message, which this screen keeps.
    _friendPicker = nullptr;
    LDTableViewController::didReceiveMemoryWarning();
}

void LDSlotScreen::viewDidUnload() {
    LDTableViewController::viewDidUnload();
    _navView = nullptr;
    _navSpinner = nullptr;
    _addRemovePlayersView = nullptr;
    _removePlayerButton = nullptr;
    _addPlayerButton = nullptr;
    _headerView = nullptr;
    _footerLabel = nullptr;
    // The next view gets a new spinner and new buttons, so prepareToAppear must attach and lay
    // them out again. Slots, friends and ranks are not views and survive the unload.
    _didLayout = false;
}

void LDSlotScreen::applicationWillEnterForeground() {
    // The setting may have changed while the app was away, so the old answer is forgotten. Until
    // the new one arrives, showFriendPicker waits instead of relying on it.
    _pushStatus = 0;
    checkIfPushEnabled();
}

void LDSlotScreen::willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                                     double duration) {
    LDTableViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // Before the first layout there is nothing to adjust; prepareToAppear will lay out for the
    // orientation of that moment.
    if (_didLayout)
        layoutSubviewsForInterfaceOrientation(orientation);
}

double LDSlotScreen::layoutSlotButtons() {
    const double width = isTablet() ? 358 : 300;
    // Two equal buttons with a gap of 12 between them. On the tablet (358 - 12) / 2 gives 173, and
    // the add button starts at 185; elsewhere the half is 144 and the add button starts at 156.
    const double half = std::round((width - 12) * 0.5);
    const double row = slotButtonRowHeight();
    if (_addRemovePlayersView)
        _addRemovePlayersView->setFrame(DwRect(0, 0, width, row));
    // The buttons are 46 high and stand at the bottom of the row: in the tablet's row of 54 they
    // start at 8, in the other row of 46 at 0.
    if (_removePlayerButton)
        _removePlayerButton->setFrame(DwRect(0, row - 46, half, 46));
    if (_addPlayerButton)
        _addPlayerButton->setFrame(DwRect(width - half, row - 46, half, 46));
    return width;
}

void LDSlotScreen::updateNavViewLayoutForOrientation(SysInterfaceOrientation orientation) {
    if (_navView)
        _navView->updateForMiniBarState(!isTablet() && isLandscape(orientation));
    Ref<SysNavigationController> navigation = navigationController();
    Ref<SysNavigationBar> bar = navigation ? navigation->navigationBar() : nullptr;
    if (_navSpinner) {
        DwSize size = _navSpinner->frame().size;
        Ref<SysBarButtonItem> play = playButton();
        if (play && play->customView()) {
            DwSize holder = play->customView()->frame().size;
            // Centred over the button and floored to whole points: a spinner of 20 by 20 in a
            // holder of 60 by 31 goes to 20, 5.
            _navSpinner->setFrame(DwRect(std::floor((holder.width - size.width) / 2),
                                         std::floor((holder.height - size.height) / 2), size.width, size.height));
        } else if (bar) {
            // Without a custom view the spinner stands 10 from the bar's right edge, centred on
            // the title view's height. In a bar 320 wide, a 20-wide spinner starts at 290.
            double titleHeight = _navView ? _navView->frame().size.height : 0;
            _navSpinner->setFrame(DwRect(bar->frame().size.width - size.width - 10,
                                         std::round((titleHeight - size.height) / 2), size.width, size.height));
        }
    }
    if (bar) {
        bar->setNeedsLayout();
        // The spinner shares its parent with other views and would be hidden if one of them lay
        // above it.
        if (_navSpinner && _navSpinner->superview())
            _navSpinner->superview()->bringSubviewToFront(_navSpinner);
    }
}

void LDSlotScreen::setPlayerRangeText() {
    if (!_matchRequest || !_navView)
        return;
    // Signed 64-bit values keep n - m a plain negative number when the maximum is below the
    // minimum; such a request ends in the last branch.
    auto m = static_cast<std::int64_t>(_matchRequest->minPlayers());
    auto n = static_cast<std::int64_t>(_matchRequest->maxPlayers());
    std::string text;
    // A request for 4 to 4 takes the plural text, 1 to 1 the singular, 2 to 3 the "one or the
    // other" form and 2 to 4 the range. Equal counts below 1 also show the singular with 1.
    if (m == n && n > 1)
        text = SysFormat(LDLocalizedString("PLAYER_COUNT_PLURAL"), LDFormattedStringFromInteger(n));
    else if (m == n)
        text = SysFormat(LDLocalizedString("PLAYER_COUNT_SINGULAR"), LDFormattedStringFromInteger(1));
    else if (n - m == 1)
        text = SysFormat(LDLocalizedString("PLAYERS_N1_OR_N_PLUS_ONE_2_FORMAT"), LDFormattedStringFromInteger(m),
                         LDFormattedStringFromInteger(n));
    else
        text = SysFormat(LDLocalizedString("PLAYERS_N1_TO_M2_FORMAT"), LDFormattedStringFromInteger(m),
                         LDFormattedStringFromInteger(n));
    _navView->setPlayerRangeText(text);
}

void LDSlotScreen::loadFriends() {
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    if (!local->isAuthenticated())
        return;
    // Stays set until the end of the completion handler, on the failed path as well.
    _loadingFriends = true;
    WeakRef<LDSlotScreen> weak = self<LDSlotScreen>();
    local->loadFriendsAsPlayersWithCompletionHandler(
        [weak](const std::optional<std::vector<Ref<LDPlayer>>>& answer, const Ref<SysError>& error) {
            Ref<LDSlotScreen> me = weak.lock();
            if (!me)
                return;
            // A failed load stands the shared placeholder in for each friend: such entries are no
            // friends, and an error with no real friend left is a missing list.
            std::optional<std::vector<Ref<LDPlayer>>> friends;
            if (answer) {
                std::vector<Ref<LDPlayer>> real;
                for (const auto& player : *answer)
                    if (isRealPlayer(player))
                        real.push_back(player);
                // An error with three placeholders leaves friends unset, while an error with two
                // real players among them still yields those two. An empty answer without an error
                // is a valid list of no friends.
                if (!(error && real.empty()))
                    friends = std::move(real);
            }
            // A friend who holds a slot must not be offered in the picker as well, so both merges
            // below test for it.
            auto inSlot = [&](const Ref<LDPlayer>& player) {
                return player->playerID() && me->invitedPlayerWithID(*player->playerID()) != nullptr;
            };
            // changed means the picker needs the new list; ranksDue means there may be players
            // whose ranks were not asked for. Merely losing a friend sets the first and not the
            // second.
            bool changed = false, ranksDue = false;
            if (!friends) {
                // A failure does not discard friends known from an earlier answer. If there were
                // none yet, an empty list takes the place of "not known", so that the picker can
                // stop waiting, and the failure flag is raised because there is nothing to show.
                if (!me->_friendPlayers) {
                    me->_friendPlayers = std::vector<Ref<LDPlayer>>{};
                    changed = ranksDue = true;
                }
                me->_loadingFriendsFailed = me->_friendPlayers->empty();
            } else if (!me->_friendPlayers) {
                std::vector<Ref<LDPlayer>> known;
                for (const auto& player : *friends)
                    if (!inSlot(player)) {
                        // On the first answer the friends start without an invite status. Later
                        // answers leave the status alone, since a friend may have gained one in
                        // the meantime.
                        player->setInviteStatus(0);
                        known.push_back(player);
                    }
                sortPlayers(known);
                me->_friendPlayers = std::move(known);
                changed = ranksDue = true;
                me->_loadingFriendsFailed = false;
            } else {
                auto& known = *me->_friendPlayers;
                // Runs from the back, so that erasing an entry does not shift those still to be
                // visited.
                for (std::size_t i = known.size(); i-- > 0;)
                    if (!contains(*friends, known[i]) && !inSlot(known[i])) {
                        known.erase(known.begin() + static_cast<std::ptrdiff_t>(i));
                        changed = true;
                    }
                bool added = false;
                // New friends are merged into the known list, whose existing objects stay in use.
                // mayOfferFriend lets a screen hold back a player here; the first answer does not
                // consult it.
                for (const auto& player : *friends)
                    if (me->mayOfferFriend(player) && !contains(known, player) && !inSlot(player)) {
                        known.push_back(player);
                        changed = ranksDue = added = true;
                    }
                if (added)
                    sortPlayers(known);
                me->_loadingFriendsFailed = false;
            }
            // A picker with a navigation controller is on the stack and has to be told now.
            // Otherwise showFriendPicker passes the current list when it opens.
            if (changed && me->_friendPicker && me->_friendPicker->navigationController()) {
                me->_friendPicker->setLoadingFriendsFailed(me->_loadingFriendsFailed);
                me->_friendPicker->setPickableFriends(me->_friendPlayers);
                // Comes after setPickableFriends, because the players can be ticked only among
                // friends the picker knows. The rule below then drops the list even if no invites
                // were left to tick them with.
                if (me->_playersToInvite && me->_numberOfInvitesRemaining > 0)
                    me->preselectPlayersToInvite();
                if (me->_rules.friendsChangeDropsPlayersToInvite)
                    me->_playersToInvite.reset();
            }
            if (ranksDue)
                me->loadRanks();
            me->_loadingFriends = false;
        });
}

void LDSlotScreen::loadRanks() {
    loadRanksForPlayerIDs(rankPlayerIDs());
}

void LDSlotScreen::loadRanksForPlayerIDs(const std::vector<std::string>& playerIDs) {
    auto leaderboard = make<LDLeaderboard>(playerIDs);
    leaderboard->setTimeScope(LDLeaderboardTimeScope::AllTime);
    // The ranks are those of the game's default leaderboard, also for a game with an aggregate one.
    if (Ref<LDGame> game = LDGame::currentGame())
        leaderboard->setCategory(game->defaultCategory());
    WeakRef<LDSlotScreen> weak = self<LDSlotScreen>();
    // The handler holds the leaderboard strongly, since maxRange is read from it when the answer
    // arrives; the screen is held weakly.
    leaderboard->loadScoresWithCompletionHandler(
        [weak, leaderboard](const std::optional<std::vector<Ref<LDScore>>>& scores, const Ref<SysError>& error) {
            Ref<LDSlotScreen> me = weak.lock();
            if (!me)
                return;
            // The table is made even when the load failed, and later answers add to it or
            // overwrite entries. Ranks from an earlier load therefore outlast an error.
            if (!me->_ranks)
                me->_ranks = std::make_shared<LDRankTexts>();
            if (!error) {
                // A maxRange of 0 is replaced by 1, so that the percentile is not worked out
                // against a total of zero.
                float total = leaderboard->maxRange() ? static_cast<float>(leaderboard->maxRange()) : 1.0f;
                // A rank of 0 means the player has no rank, and no text is stored for them.
                for (const auto& score : scores.value_or(std::vector<Ref<LDScore>>{}))
                    if (score && score->playerID() && score->rank() != 0)
                        (*me->_ranks)[*score->playerID()] =
                            stringForRankAndPercentileWithRankTotalScores(static_cast<float>(score->rank()), total);
            }
            // The visible screen is the one refreshed: the open picker takes the table, otherwise
            // this screen's slot rows are reloaded to show the rank texts.
            if (me->_friendPicker && me->_friendPicker->navigationController())
                me->_friendPicker->setRanks(me->_ranks);
            else
                me->reloadTableData();
        });
}

void LDSlotScreen::checkIfPushEnabled() {
    auto request = make<LDIsPushEnabledRequest>();
    WeakRef<LDSlotScreen> weak = self<LDSlotScreen>();
    request->setCompletionBlock([weak](const Ref<LDResponse>& response) {
        Ref<LDSlotScreen> me = weak.lock();
        if (!me)
            return;
        const SysValue& result = response ? response->result : SysValue();
        // Push counts as on only for an error-free answer holding the Bool true. No response, an
        // error, a value of another kind or false all give status 2.
        bool on = response && !response->error && result.kind() == SysValue::Kind::Bool && result.boolValue();
        me->_pushStatus = on ? 1 : 2;
        if (!me->_waitingToShowFriendPicker)
            return;
        // The touches were held back while the answer was awaited; they come back even on an ended screen.
        me->stopWaitingToShowFriendPicker();
        if (me->_ended)
            return;
        // The status is now 1 or 2, so this call opens the picker or shows the alert and cannot
        // fall back into waiting.
        me->showFriendPicker();
        if (me->_playersToInvite && me->_friendPicker && me->_friendPlayers)
            me->preselectPlayersToInvite();
    });
    request->send();
}

void LDSlotScreen::stopWaitingToShowFriendPicker() {
    // The flag pairs one end with one begin. An end without its begin would upset the
    // application's count of ignored-touch requests, so calling this when nothing is waiting must
    // do nothing.
    if (!_waitingToShowFriendPicker)
        return;
    _waitingToShowFriendPicker = false;
    SysApplication::endIgnoringInteractionEvents();
}

void LDSlotScreen::cancelDelayedCalls() {
    // Drops the delayed calls of all players in one go, as they share _timerTarget;
    // cancelPendingRevert is the one for a single player.
    SysDelayedPerform::cancelPreviousPerformRequestsWithTarget(_timerTarget.get());
}

void LDSlotScreen::showFriendPicker() {
    if (_ended)
        return;
    switch (_pushStatus) {
    case 0:
        // Nothing is sent from here: the wait ends when an answer to checkIfPushEnabled arrives,
        // so that request must be under way or touches stay ignored. Asking again while waiting
        // does not begin a second hold.
        if (!_waitingToShowFriendPicker) {
            _waitingToShowFriendPicker = true;
            SysApplication::beginIgnoringInteractionEvents();
        }
        return;
    case 1:
        break;
    case 2:
        showNoPushAlert();
        return;
    default:
        return;
    }
    // Clears leftover states from the slots before new friends are chosen; the statuses in
    // keptOnReset stay.
    resetUninvolvedPlayersWithAnimation(true);
    if (!_friendPicker) {
        _friendPicker = make<LDFriendPickerViewController>(_theme ? _theme : LDUITheme::sharedTheme());
        _friendPicker->setFormSheetInsets(formSheetInsets());
        _friendPicker->setDelegate(
            std::static_pointer_cast<LDFriendPickerViewControllerDelegate>(self<LDSlotScreen>()));
    }
    // The picker is reused between openings, so what may have changed since the last one is handed
    // over each time, before the push makes it visible. The friends may still be unset here;
    // loadFriends then supplies them to the open picker.
    _friendPicker->setMaxPlayers(_numberOfInvitesRemaining);
    _friendPicker->setLoadingFriendsFailed(_loadingFriendsFailed);
    _friendPicker->setPickableFriends(_friendPlayers);
    _friendPicker->setRanks(_ranks);
    _friendPicker->setInviteMessage(_invitationMessage);
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->pushViewControllerAnimated(_friendPicker, true);
}

} // namespace ludora
