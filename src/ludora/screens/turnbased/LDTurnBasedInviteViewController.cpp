#include "ludora/screens/turnbased/LDTurnBasedInviteViewController.h"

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
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/requests/LDCreateTurnBasedMatchDataRequest.h"
#include "ludora/multiplayer/requests/LDIsPushEnabledRequest.h"
#include "ludora/multiplayer/requests/LDShowNotificationSettingsRequest.h"
#include "ludora/players/LDDaemonNotices.h"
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

const SysAction<> playAction{"play"};

bool isTablet() {
    return SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad;
}

bool isLandscape(SysInterfaceOrientation orientation) {
    return orientation == SysInterfaceOrientation::landscapeLeft ||
           orientation == SysInterfaceOrientation::landscapeRight;
}

/// The service's status for a player with too many matches.
constexpr std::int64_t tooManyMatchesStatus = 5068;

} // namespace

bool compareTurnBasedPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second, void*) {
    std::string a = first ? first->sortName().value_or("") : std::string();
    std::string b = second ? second->sortName().value_or("") : std::string();
    return SysStringLocalizedCaseInsensitiveCompare(a, b) < 0;
}

LDTurnBasedInviteViewController::LDTurnBasedInviteViewController(Ref<LDMatchRequest> request)
    : LDTableViewController(SysTableViewStyle::grouped)
    , _matchRequest(std::move(request))
    , _emptyPlayer(LDPlayer::unknownPlayer()) {
    // Nothing is reserved from the request: its numbers are the game's and may be anything.
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    local->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::ready));
    _invitedFriends.push_back(local);
    if (_matchRequest) {
        _numberOfInvitesRemaining = static_cast<std::int32_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(_matchRequest->maxPlayers()) - 1, INT32_MAX));
        if (_matchRequest->playersToInvite() && !_matchRequest->playersToInvite()->empty())
            _playersToInvite = _matchRequest->playersToInvite();
    }
}

LDTurnBasedInviteViewController::~LDTurnBasedInviteViewController() {
    SysDelayedPerform::cancelPreviousPerformRequestsWithTarget(_timerTarget.get());
    // The push check's answer finds no screen to give touches back: they are given back here.
    if (_waitingToShowFriendPicker)
        SysApplication::endIgnoringInteractionEvents();
}

void LDTurnBasedInviteViewController::didConstruct() {
    LDTableViewController::didConstruct();
    handleAction(playAction, std::function<void()>([this] { play(); }));
}

Ref<SysBarButtonItem> LDTurnBasedInviteViewController::playButton() {
    return navigationItem()->rightBarButtonItem();
}

DwEdgeInsets LDTurnBasedInviteViewController::formSheetInsets() {
    if (!isTablet())
        return {};
    view();
    return _formSheetInsets;
}

void LDTurnBasedInviteViewController::fillDefaultMessage() {
    if (_inviteMessage)
        return;
    Ref<LDGame> game = LDGame::currentGame();
    _inviteMessage = SysFormat(LDLocalizedString("DEFAULT_GAME_INVITATION_MESSAGE_FORMAT"),
                               game && game->name() ? *game->name() : std::string());
}

void LDTurnBasedInviteViewController::loadView() {
    LDTableViewController::loadView();
    _theme = LDUITheme::sharedTheme();
    Ref<LDTableView> table = ldTableView();
    if (table) {
        table->setSeparatorStyle(SysTableViewSeparatorStyle::none);
        table->setBackgroundColor(SysColor::clearColor());
    }
    Ref<SysNavigationController> navigation = navigationController();
    if (navigation && navigation->navigationBar())
        _ldApplyThemeNavbarStyle(*navigation->navigationBar(), _theme, 1);

    Ref<SysNavigationItem> item = navigationItem();
    item->setRightBarButtonItem(make<LDFocusedBarButtonItem>(LDLocalizedString("PLAY_NOW_BUTTON_TITLE"), _theme,
                                                             self<SysResponder>(), &playAction));
    _navView = make<LDMatchmakerNavView>();
    _navView->titleLabel()->setText(LDLocalizedString("LDMATCHMAKERVIEWCONTROLLER_TITLE"));
    item->setTitleView(_navView);
    _navSpinner = make<SysActivityIndicatorView>(SysActivityIndicatorViewStyle::white);
    _navSpinner->setAutoresizingMask(SysViewAutoresizingFlexibleLeftMargin);
    _navSpinner->setHidesWhenStopped(true);
    _navSpinner->setUserInteractionEnabled(false);

    // Slots are filled only for a request that can be played: the game's numbers may be anything.
    bool validRequest = _matchRequest && _matchRequest->isTurnBasedValid();
    if (_matchRequest) {
        setPlayerRangeText();
        if (!_loadingExistingPlayers && validRequest)
            while (_invitedFriends.size() < _matchRequest->minPlayers())
                _invitedFriends.push_back(_emptyPlayer);
    }
    if (isTablet()) {
        if (!_setupNotifications)
            _formSheetInsets = navigation ? _ldAddFormSheetFrameImages(navigation) : DwEdgeInsets{};
        set_ldShadowStyle(self<SysViewController>(), LDShadowStyle::none);
    }
    _headerView = make<LDGameDetailHeaderView>();
    _headerView->setGame(LDGame::currentGame());
    if (_matchRequest && validRequest && _matchRequest->maxPlayers() > _matchRequest->minPlayers()) {
        makeFooter();
        updateAddRemovePlayerButtons();
    }
    if (_matchRequest && _loadingExistingPlayers) {
        if (auto status = table ? std::dynamic_pointer_cast<LDBackgroundView>(table->backgroundView()) : nullptr)
            status->setLoading(true);
        playButton()->setEnabled(false);
    }
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    if (!local->isAuthenticated()) {
        playButton()->setEnabled(false);
        local->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::waitingForSignIn));
    } else if (_matchRequest) {
        fillDefaultMessage();
    }
    if (!_observingSignIn) {
        _observingSignIn = true;
        WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
        SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
        _authenticationSubscription =
            center.addObserver(LDPlayerAuthenticationDidChangeNotificationName, local.get(), [weak](const auto&) {
                if (auto me = weak.lock())
                    me->authenticatedStatusChanged();
            });
        if (_matchRequest)
            _foregroundSubscription =
                center.addObserver(SysApplicationWillEnterForegroundNotification, nullptr, [weak](const auto&) {
                    if (auto me = weak.lock())
                        me->applicationWillEnterForeground();
                });
    }
}

void LDTurnBasedInviteViewController::viewDidUnload() {
    LDTableViewController::viewDidUnload();
    _navView = nullptr;
    _navSpinner = nullptr;
    _addRemovePlayersView = nullptr;
    _addPlayerButton = nullptr;
    _removePlayerButton = nullptr;
    _headerView = nullptr;
    _footerLabel = nullptr;
    _didLayout = false;
}

void LDTurnBasedInviteViewController::didReceiveMemoryWarning() {
    _friendPicker = nullptr;
    LDTableViewController::didReceiveMemoryWarning();
}

void LDTurnBasedInviteViewController::viewWillAppear(bool animated) {
    LDTableViewController::viewWillAppear(animated);
    if (Ref<SysWindow> window = view()->window())
        if (Ref<SysResponder> first = window->firstResponder())
            first->resignFirstResponder();
    if (!_didLayout) {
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
    if (!_setupNotifications) {
        WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
        SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
        const SysObject* local = LDLocalPlayer::localPlayer().get();
        _acceptedInviteSubscription =
            center.addObserver(LDAcceptedGameInviteNotification, local, [weak](const SysNotification& notice) {
                if (auto me = weak.lock())
                    me->localPlayerAcceptedGameInvite(notice);
            });
        _playersToInviteSubscription =
            center.addObserver(LDPlayersToInviteNotification, local, [weak](const SysNotification& notice) {
                if (auto me = weak.lock())
                    me->playersToInvite(notice);
            });
        if (_pushStatus == 0)
            checkIfPushEnabled();
        if (!_loadingFriends)
            loadFriends();
        _setupNotifications = true;
    }
    if (_headerView)
        _headerView->readRating();
    if (_showCancelButton) {
        WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
        navigationItem()->setLeftBarButtonItem(
            make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, [weak](const auto&) {
                if (auto me = weak.lock())
                    me->cancelButtonPressed();
            }));
    }
}

void LDTurnBasedInviteViewController::viewDidAppear(bool animated) {
    LDTableViewController::viewDidAppear(animated);
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    if (_matchRequest && !_matchRequest->isTurnBasedValid()) {
        finishWithError(userErrorForCodeUnderlyingError(LDErrorCode::MatchRequestInvalid));
        return;
    }
    if (LDPreferences::sharedPreferences()->isMultiplayerGamingRestricted()) {
        finishWithError(userErrorForCodeUnderlyingError(LDErrorCode::ParentalControlsBlocked));
        return;
    }
    if (_playersToInvite && _numberOfInvitesRemaining >= 1) {
        showFriendPicker();
        if (_friendPlayers && _friendPicker)
            preselectPlayersToInvite();
    }
}

void LDTurnBasedInviteViewController::viewDidDisappear(bool animated) {
    LDTableViewController::viewDidDisappear(animated);
    // Only a screen on its way out stops listening; one covered for a while (by the sign-in screens,
    // say) still wants to hear of the sign-in.
    Ref<SysNavigationController> navigation = navigationController();
    bool popped = navigation && std::find(navigation->viewControllers().begin(), navigation->viewControllers().end(),
                                          self<SysViewController>()) == navigation->viewControllers().end();
    if (isBeingDismissed() || popped)
        cleanupStateForCancelOrError();
}

void LDTurnBasedInviteViewController::willAnimateRotationToInterfaceOrientationDuration(
    SysInterfaceOrientation orientation, double duration) {
    LDTableViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (_didLayout)
        layoutSubviewsForInterfaceOrientation(orientation);
}

void LDTurnBasedInviteViewController::updateNavViewLayoutForOrientation(SysInterfaceOrientation orientation) {
    if (_navView)
        _navView->updateForMiniBarState(!isTablet() && isLandscape(orientation));
    Ref<SysNavigationController> navigation = navigationController();
    Ref<SysNavigationBar> bar = navigation ? navigation->navigationBar() : nullptr;
    if (_navSpinner) {
        DwSize size = _navSpinner->frame().size;
        Ref<SysBarButtonItem> play = playButton();
        if (play && play->customView()) {
            DwSize holder = play->customView()->frame().size;
            _navSpinner->setFrame(DwRect(std::floor((holder.width - size.width) / 2),
                                         std::floor((holder.height - size.height) / 2), size.width, size.height));
        } else if (bar) {
            double titleHeight = _navView ? _navView->frame().size.height : 0;
            _navSpinner->setFrame(DwRect(bar->frame().size.width - size.width - 10,
                                         std::round((titleHeight - size.height) / 2), size.width, size.height));
        }
    }
    if (bar) {
        bar->setNeedsLayout();
        if (_navSpinner && _navSpinner->superview())
            _navSpinner->superview()->bringSubviewToFront(_navSpinner);
    }
}

void LDTurnBasedInviteViewController::setPlayerRangeText() {
    if (!_matchRequest || !_navView)
        return;
    auto m = static_cast<std::int64_t>(_matchRequest->minPlayers());
    auto n = static_cast<std::int64_t>(_matchRequest->maxPlayers());
    std::string text;
    if (n == m && n <= 1)
        text = SysFormat(LDLocalizedString("PLAYER_COUNT_SINGULAR"), LDFormattedStringFromInteger(1));
    else if (n == m)
        text = SysFormat(LDLocalizedString("PLAYER_COUNT_PLURAL"), LDFormattedStringFromInteger(n));
    else if (n - m == 1)
        text = SysFormat(LDLocalizedString("PLAYERS_N1_OR_N_PLUS_ONE_2_FORMAT"), LDFormattedStringFromInteger(m),
                         LDFormattedStringFromInteger(n));
    else
        text = SysFormat(LDLocalizedString("PLAYERS_N1_TO_M2_FORMAT"), LDFormattedStringFromInteger(m),
                         LDFormattedStringFromInteger(n));
    _navView->setPlayerRangeText(text);
}

void LDTurnBasedInviteViewController::applicationWillEnterForeground() {
    _pushStatus = 0;
    checkIfPushEnabled();
}

void LDTurnBasedInviteViewController::authenticatedStatusChanged() {
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    if (!local->isAuthenticated())
        return;
    local->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::ready));
    if (_matchRequest) {
        _pushStatus = 0;
        checkIfPushEnabled();
    }
    if (!_loadingFriends)
        loadFriends();
    if (_matchRequest)
        fillDefaultMessage();
    if (Ref<SysBarButtonItem> play = playButton())
        play->setEnabled(true);
    reloadTableData();
}

void LDTurnBasedInviteViewController::localPlayerAcceptedGameInvite(const SysNotification&) {
    // The game is about to be handed the accepted invitation: this screen goes without a word.
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    auto saved = _delegate;
    _delegate.reset();
    cancel();
    _delegate = saved;
}

void LDTurnBasedInviteViewController::playersToInvite(const SysNotification& notice) {
    localPlayerAcceptedGameInvite(notice);
}

void LDTurnBasedInviteViewController::checkIfPushEnabled() {
    auto request = make<LDIsPushEnabledRequest>();
    WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
    request->setCompletionBlock([weak](const Ref<LDResponse>& response) {
        Ref<LDTurnBasedInviteViewController> me = weak.lock();
        bool waited = me && me->_waitingToShowFriendPicker;
        if (!me) {
            return;
        }
        me->_pushStatus = response && !response->error && response->result.boolValue() ? 1 : 2;
        if (waited) {
            me->_waitingToShowFriendPicker = false;
            SysApplication::endIgnoringInteractionEvents();
            me->showFriendPicker();
            if (me->_playersToInvite && me->_friendPicker && me->_friendPlayers)
                me->preselectPlayersToInvite();
        }
    });
    request->send();
}

void LDTurnBasedInviteViewController::preselectPlayersToInvite() {
    if (!_playersToInvite || !_friendPicker)
        return;
    _friendPicker->selectFriends(std::set<std::string>(_playersToInvite->begin(), _playersToInvite->end()));
    _playersToInvite.reset();
}

void LDTurnBasedInviteViewController::showFriendPicker() {
    if (_ended)
        return;
    switch (_pushStatus) {
    case 0:
        if (!_waitingToShowFriendPicker) {
            _waitingToShowFriendPicker = true;
            SysApplication::beginIgnoringInteractionEvents();
        }
        return;
    case 1:
        break;
    default: {
        // Without push notices an invitee would never hear of the match; the alert offers the settings.
        auto alert = make<SysAlertView>(
            std::nullopt, LDLocalizedString("NO_PUSH_FOR_INVITES_ALERT_MESSAGE"),
            std::static_pointer_cast<SysAlertViewDelegate>(self<LDTurnBasedInviteViewController>()),
            LDLocalizedString("CANCEL_BUTTON"), std::vector<std::string>{LDLocalizedString("SETTINGS_BUTTON")});
        alert->setTag(pushDisabledAlertTag);
        alert->show();
        return;
    }
    }
    resetUninvolvedPlayersWithAnimation(true);
    if (!_friendPicker) {
        _friendPicker = make<LDFriendPickerViewController>(_theme ? _theme : LDUITheme::sharedTheme());
        _friendPicker->setDelegate(
            std::static_pointer_cast<LDFriendPickerViewControllerDelegate>(self<LDTurnBasedInviteViewController>()));
        _friendPicker->setFormSheetInsets(_formSheetInsets);
    }
    _friendPicker->setMaxPlayers(_numberOfInvitesRemaining);
    _friendPicker->setLoadingFriendsFailed(_loadingFriendsFailed);
    _friendPicker->setPickableFriends(_friendPlayers);
    _friendPicker->setRanks(_ranks);
    _friendPicker->setInviteMessage(_inviteMessage);
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->pushViewControllerAnimated(_friendPicker, true);
}

void LDTurnBasedInviteViewController::friendPickerViewControllerDidFinishWithPlayersInviteMessage(
    const Ref<LDFriendPickerViewController>&, const std::vector<Ref<LDPlayer>>& players,
    const std::optional<std::string>& message) {
    layoutSubviewsForInterfaceOrientation(interfaceOrientation());
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->popToViewControllerAnimated(self<SysViewController>(), true);
    if (players.empty()) {
        reloadTableData();
        return;
    }
    for (const Ref<LDPlayer>& player : players) {
        player->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::turnBasedReady));
        if (indexOfPlayer(player) >= 0) {
            updateCellForPlayer(player);
        } else {
            if (message && player->playerID())
                _inviteMessageDictionary[*player->playerID()] = *message;
            auto empty = std::find(_invitedFriends.begin(), _invitedFriends.end(), _emptyPlayer);
            if (empty != _invitedFriends.end())
                *empty = player;
            else
                _invitedFriends.push_back(player);
        }
        --_numberOfInvitesRemaining;
    }
    updateAddRemovePlayerButtons();
    reloadTableData();
    if (Ref<SysTableView> table = tableView(); table && !_invitedFriends.empty())
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(
            SysIndexPath::forRowInSection(_invitedFriends.size() - 1, slotSection), SysTableViewScrollPosition::top,
            false);
    if (_friendPlayers) {
        auto& pickable = *_friendPlayers;
        pickable.erase(std::remove_if(pickable.begin(), pickable.end(),
                                      [&](const Ref<LDPlayer>& friendPlayer) {
                                          return std::find(players.begin(), players.end(), friendPlayer) !=
                                                 players.end();
                                      }),
                       pickable.end());
    }
}

void LDTurnBasedInviteViewController::loadFriends() {
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    if (!local->isAuthenticated())
        return;
    _loadingFriends = true;
    WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
    local->loadFriendsAsPlayersWithCompletionHandler([weak](const std::optional<std::vector<Ref<LDPlayer>>>& answer,
                                                            const Ref<SysError>& error) {
        Ref<LDTurnBasedInviteViewController> me = weak.lock();
        if (!me)
            return;
        // A failed load may stand each friend in with the shared placeholder: such entries are no
        // friends, and an error with no real friend left is a missing list.
        std::optional<std::vector<Ref<LDPlayer>>> friends;
        if (answer) {
            std::vector<Ref<LDPlayer>> real;
            for (const auto& player : *answer)
                if (player && !player->isUnknownPlayer() && player->playerID() && !player->playerID()->empty())
                    real.push_back(player);
            if (!(error && real.empty()))
                friends = std::move(real);
        }
        auto inSlot = [&](const Ref<LDPlayer>& player) {
            return player->playerID() && me->invitedPlayerWithID(*player->playerID()) != nullptr;
        };
        auto sameID = [](const Ref<LDPlayer>& a, const Ref<LDPlayer>& b) {
            return a->playerID() == b->playerID();
        };
        bool changed = false, added = false, madeEmpty = false;
        if (!friends) {
            if (!me->_friendPlayers) {
                me->_friendPlayers = std::vector<Ref<LDPlayer>>{};
                changed = madeEmpty = true;
            }
            me->_loadingFriendsFailed = me->_friendPlayers->empty();
        } else if (me->_friendPlayers) {
            auto& known = *me->_friendPlayers;
            for (std::size_t i = known.size(); i-- > 0;) {
                bool answered = std::any_of(friends->begin(), friends->end(),
                                            [&](const Ref<LDPlayer>& f) { return sameID(f, known[i]); });
                if (!answered && !inSlot(known[i])) {
                    known.erase(known.begin() + static_cast<std::ptrdiff_t>(i));
                    changed = true;
                }
            }
            for (const auto& player : *friends) {
                bool isKnown =
                    std::any_of(known.begin(), known.end(), [&](const Ref<LDPlayer>& k) { return sameID(k, player); });
                if (!isKnown && !inSlot(player)) {
                    known.push_back(player);
                    changed = added = true;
                }
            }
            if (added)
                std::sort(known.begin(), known.end(),
                          [](const auto& a, const auto& b) { return compareTurnBasedPlayers(a, b); });
            me->_loadingFriendsFailed = false;
        } else {
            std::vector<Ref<LDPlayer>> known;
            for (const auto& player : *friends)
                if (!inSlot(player)) {
                    player->setInviteStatus(0);
                    known.push_back(player);
                }
            std::sort(known.begin(), known.end(),
                      [](const auto& a, const auto& b) { return compareTurnBasedPlayers(a, b); });
            me->_friendPlayers = std::move(known);
            changed = added = true;
            me->_loadingFriendsFailed = false;
        }
        if (changed && me->_friendPicker && me->_friendPicker->navigationController()) {
            me->_friendPicker->setLoadingFriendsFailed(me->_loadingFriendsFailed);
            me->_friendPicker->setPickableFriends(me->_friendPlayers);
            if (me->_playersToInvite && me->_numberOfInvitesRemaining > 0)
                me->preselectPlayersToInvite();
            me->_playersToInvite.reset();
        }
        if (added || madeEmpty)
            me->loadRanks();
        me->_loadingFriends = false;
    });
}

void LDTurnBasedInviteViewController::loadRanks() {
    std::vector<std::string> identifiers;
    if (_matchRequest && _friendPlayers) {
        for (const auto& player : *_friendPlayers)
            if (player->playerID())
                identifiers.push_back(*player->playerID());
        if (auto local = LDLocalPlayer::localPlayer()->playerID())
            identifiers.push_back(*local);
    } else {
        for (const auto& player : _invitedFriends)
            if (player->playerID())
                identifiers.push_back(*player->playerID());
    }
    loadRanksForPlayerIDs(identifiers);
}

void LDTurnBasedInviteViewController::loadRanksForPlayerIDs(const std::vector<std::string>& playerIDs) {
    auto leaderboard = make<LDLeaderboard>(playerIDs);
    leaderboard->setTimeScope(LDLeaderboardTimeScope::AllTime);
    // The ranks are those of the game's default leaderboard, also for a game with an aggregate one.
    if (Ref<LDGame> game = LDGame::currentGame())
        leaderboard->setCategory(game->defaultCategory());
    WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
    leaderboard->loadScoresWithCompletionHandler(
        [weak, leaderboard](const std::optional<std::vector<Ref<LDScore>>>& scores, const Ref<SysError>& error) {
            Ref<LDTurnBasedInviteViewController> me = weak.lock();
            if (!me)
                return;
            if (!me->_ranks)
                me->_ranks = std::make_shared<LDRankTexts>();
            if (!error) {
                float total = leaderboard->maxRange() ? static_cast<float>(leaderboard->maxRange()) : 1.0f;
                for (const auto& score : scores.value_or(std::vector<Ref<LDScore>>{}))
                    if (score && score->playerID() && score->rank() != 0)
                        (*me->_ranks)[*score->playerID()] =
                            stringForRankAndPercentileWithRankTotalScores(static_cast<float>(score->rank()), total);
            }
            if (me->_friendPicker && me->_friendPicker->navigationController())
                me->_friendPicker->setRanks(me->_ranks);
            else
                me->reloadTableData();
        });
}

void LDTurnBasedInviteViewController::play() {
    if (!_matchRequest || _ended)
        return;
    if (Ref<SysBarButtonItem> button = playButton())
        button->setEnabled(false);
    auto request = make<LDCreateTurnBasedMatchDataRequest>();
    auto count = static_cast<std::uint32_t>(_invitedFriends.size());
    request->criteria.playerGroup = _matchRequest->playerGroup();
    request->criteria.minPlayers = count;
    request->criteria.maxPlayers = count;
    for (const auto& player : _invitedFriends)
        if (!player->isLocalPlayer() && !player->isUnknownPlayer() && player->playerID())
            request->playersToInvite.push_back(*player->playerID());
    request->inviteMessageDictionary = _inviteMessageDictionary;
    _creationError = nullptr;
    Ref<LDTurnBasedInviteViewController> me = self<LDTurnBasedInviteViewController>();
    request->setCompletionBlock([me, request](const Ref<LDResponse>& response) {
        Ref<SysError> error = response ? response->error : userErrorForCodeUnderlyingError(LDErrorCode::Unknown);
        if (!error) {
            if (Ref<LDTurnBasedInviteViewControllerDelegate> owner = me->delegate())
                owner->turnBasedInviteViewControllerDidCreateSession(me, request->sessionID);
            return;
        }
        const SysValue* status = response ? response->result["status"] : nullptr;
        bool tooMany = status && status->int64Value() == tooManyMatchesStatus;
        if (!tooMany)
            me->_creationError = error;
        auto alert = make<SysAlertView>(
            LDLocalizedString(tooMany ? "TURN_BASED_INVITE_MAX_SESSIONS_TITLE" : "TURN_BASED_CREATE_FAILED_TITLE"),
            LDLocalizedString(tooMany ? "TURN_BASED_INVITE_MAX_SESSIONS_MESSAGE" : "TURN_BASED_CREATE_FAILED_MESSAGE"),
            std::static_pointer_cast<SysAlertViewDelegate>(me), LDLocalizedString("OK_BUTTON"));
        alert->setTag(tooMany ? maxSessionsAlertTag : createFailedAlertTag);
        alert->show();
    });
    request->send();
}

void LDTurnBasedInviteViewController::alertViewClickedButtonAtIndex(const Ref<SysAlertView>& alert, int index) {
    if (!alert)
        return;
    if (alert->tag() == pushDisabledAlertTag) {
        if (index == alert->firstOtherButtonIndex())
            make<LDShowNotificationSettingsRequest>()->send();
        return;
    }
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    if (alert->tag() == maxSessionsAlertTag) {
        cancel();
    } else if (alert->tag() == createFailedAlertTag) {
        if (Ref<SysBarButtonItem> button = playButton())
            button->setEnabled(true);
        if (_creationError)
            if (Ref<LDTurnBasedInviteViewControllerDelegate> owner = delegate())
                owner->turnBasedInviteViewControllerDidFailWithError(keep, _creationError);
    }
}

void LDTurnBasedInviteViewController::cleanupStateForCancelOrError() {
    _authenticationSubscription.cancel();
    _foregroundSubscription.cancel();
    _acceptedInviteSubscription.cancel();
    _playersToInviteSubscription.cancel();
    SysDelayedPerform::cancelPreviousPerformRequestsWithTarget(_timerTarget.get());
    if (_waitingToShowFriendPicker) {
        _waitingToShowFriendPicker = false;
        SysApplication::endIgnoringInteractionEvents();
    }
}

void LDTurnBasedInviteViewController::cancel() {
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    _ended = true;
    cleanupStateForCancelOrError();
    if (Ref<LDTurnBasedInviteViewControllerDelegate> owner = delegate())
        owner->turnBasedInviteViewControllerWasCancelled(keep);
}

void LDTurnBasedInviteViewController::finishWithError(const Ref<SysError>& error) {
    Ref<LDTurnBasedInviteViewController> keep = self<LDTurnBasedInviteViewController>();
    _ended = true;
    cleanupStateForCancelOrError();
    if (Ref<LDTurnBasedInviteViewControllerDelegate> owner = delegate())
        owner->turnBasedInviteViewControllerDidFailWithError(keep, error);
}

} // namespace ludora
