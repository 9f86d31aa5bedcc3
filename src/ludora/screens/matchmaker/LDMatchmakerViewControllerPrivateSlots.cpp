// The real-time matchmaker's player slots: finding, adding and removing slots, a slot falling back to
// empty, the three-section table with its cells, the friends and ranks loads, the friend picker's
// launch and the withdrawal of one invitation from its row.

#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include "ludora/controls/LDButton.h"
#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDPercentileStrings.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/requests/LDRemovePlayersFromGameInviteDataRequest.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/players/LDScore.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/screens/matchmaker/LDMatchmakerPlayerCellContents.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <algorithm>

namespace ludora {

namespace {

const SysAction<> addPlayerAction{"addPlayer"};
const SysAction<> removePlayerAction{"removePlayer"};
const SysActionKey revertAction{"revertToEmptyPlayer:"};

constexpr double slotRowHeight = 61;
constexpr double sectionGap = 10;

bool isTablet() {
    return SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad;
}

/// Invited, connecting or ready: a player who is in the match or on the way in.
bool isInvolved(std::int32_t status) {
    return status == 2 || status == 7 || status == 8;
}

/// The ends that a return to empty takes back to no status; a decline or an incompatibility stays.
bool isRevertedStatus(std::int32_t status) {
    return status == 3 || status == 4 || status == 9 || status == 10 || status == 11;
}

bool isRealPlayer(const Ref<LDPlayer>& player) {
    return player && !player->isUnknownPlayer() && player->playerID() && !player->playerID()->empty();
}

void sortPlayers(std::vector<Ref<LDPlayer>>& players) {
    std::sort(players.begin(), players.end(),
              [](const Ref<LDPlayer>& a, const Ref<LDPlayer>& b) { return compareMatchmakerPlayers(a, b); });
}

bool sameID(const Ref<LDPlayer>& a, const Ref<LDPlayer>& b) {
    return a->playerID() == b->playerID();
}

bool contains(const std::vector<Ref<LDPlayer>>& players, const Ref<LDPlayer>& player) {
    return std::any_of(players.begin(), players.end(), [&](const Ref<LDPlayer>& p) { return sameID(p, player); });
}

} // namespace

bool compareMatchmakerPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second, void*) {
    std::string a = first ? first->sortName().value_or("") : std::string();
    std::string b = second ? second->sortName().value_or("") : std::string();
    return SysStringLocalizedCaseInsensitiveCompare(a, b) < 0;
}

Ref<LDPlayer> LDMatchmakerViewControllerPrivate::invitedPlayerWithID(const std::string& playerID) const {
    for (const auto& player : _invitedFriends)
        if (player->playerID().value_or(std::string()) == playerID)
            return player;
    return nullptr;
}

int LDMatchmakerViewControllerPrivate::indexOfPlayer(const Ref<LDPlayer>& player) const {
    if (!player)
        return -1;
    std::string identifier = player->playerID().value_or(std::string());
    for (std::size_t i = 0; i < _invitedFriends.size(); ++i)
        if (_invitedFriends[i]->playerID().value_or(std::string()) == identifier)
            return static_cast<int>(i);
    return -1;
}

std::vector<std::string> LDMatchmakerViewControllerPrivate::acceptedPlayerIDs() const {
    std::vector<std::string> identifiers;
    for (const auto& player : _invitedFriends)
        if (player->inviteStatus() == static_cast<std::int32_t>(LDInviteStatus::ready) && player->playerID())
            identifiers.push_back(*player->playerID());
    return identifiers;
}

bool LDMatchmakerViewControllerPrivate::haveConnectingPlayers() const {
    return std::any_of(_invitedFriends.begin(), _invitedFriends.end(), [](const Ref<LDPlayer>& player) {
        return player->inviteStatus() == static_cast<std::int32_t>(LDInviteStatus::connecting);
    });
}

void LDMatchmakerViewControllerPrivate::makeSlotButtons() {
    _addRemovePlayersView = make<SysView>();
    _addRemovePlayersView->setOpaque(false);
    _addRemovePlayersView->setBackgroundColor(SysColor::clearColor());
    auto font = _theme->font(LDThemeFont::matchmakerButtonFontOfSize, isTablet() ? 15 : 13);
    auto makeButton = [&](const char* title, const SysAction<>& action) {
        auto button = make<LDButton>(_theme);
        button->setTitleForState(LDLocalizedString(title), SysControlStateNormal);
        if (button->titleLabel()) {
            button->titleLabel()->setFont(font);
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

void LDMatchmakerViewControllerPrivate::addPlayer() {
    if (isInviting() && _invitedFriends.size() >= _matchRequest->maxPlayers())
        return;
    _invitedFriends.push_back(_emptyPlayer);
    SysIndexPath path = SysIndexPath::forRowInSection(_invitedFriends.size() - 1, slotSection);
    if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr) {
        table->insertRowsAtIndexPathsWithRowAnimation({path}, SysTableViewRowAnimation::fade);
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, SysTableViewScrollPosition::top, true);
    }
    updateAddRemovePlayerButtons();
}

void LDMatchmakerViewControllerPrivate::removePlayer() {
    if (isInviting() && _invitedFriends.size() <= _matchRequest->minPlayers())
        return;
    std::size_t found = _invitedFriends.size();
    for (std::size_t i = _invitedFriends.size(); i-- > 0;) {
        const Ref<LDPlayer>& slot = _invitedFriends[i];
        // The local player's slot is never given up, also while it waits for the sign-in.
        if (!slot->isLocalPlayer() && (isEmptySlot(slot) || !isInvolved(slot->inviteStatus()))) {
            found = i;
            break;
        }
    }
    if (found == _invitedFriends.size())
        return;
    cancelPendingRevert(_invitedFriends[found]);
    _invitedFriends.erase(_invitedFriends.begin() + static_cast<std::ptrdiff_t>(found));
    if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr)
        table->deleteRowsAtIndexPathsWithRowAnimation({SysIndexPath::forRowInSection(found, slotSection)},
                                                      SysTableViewRowAnimation::fade);
    updateAddRemovePlayerButtons();
    renumberVisibleRowsFrom(found);
}

void LDMatchmakerViewControllerPrivate::updateAddRemovePlayerButtons() {
    if (!isInviting())
        return;
    std::size_t count = _invitedFriends.size();
    if (_addPlayerButton)
        _addPlayerButton->setEnabled(count < _matchRequest->maxPlayers());
    bool removable = std::any_of(_invitedFriends.begin(), _invitedFriends.end(), [this](const Ref<LDPlayer>& slot) {
        return !slot->isLocalPlayer() && (isEmptySlot(slot) || !isInvolved(slot->inviteStatus()));
    });
    if (_removePlayerButton)
        _removePlayerButton->setEnabled(count > _matchRequest->minPlayers() && _numberOfInvitesRemaining > 0 &&
                                        removable);
    updateWaitTime();
}

Ref<SysTableViewCell> LDMatchmakerViewControllerPrivate::visibleSlotCell(std::size_t row) const {
    if (!isViewLoaded())
        return nullptr;
    Ref<SysTableView> table = tableView();
    return table ? table->cellForRowAtIndexPath(SysIndexPath::forRowInSection(row, slotSection)) : nullptr;
}

void LDMatchmakerViewControllerPrivate::renumberVisibleRowsFrom(std::size_t row) {
    for (std::size_t i = row; i < _invitedFriends.size(); ++i)
        if (auto cell = std::dynamic_pointer_cast<LDTableViewCell>(visibleSlotCell(i)))
            if (auto contents = std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(cell->contents()))
                contents->setIndex(static_cast<std::uint32_t>(i));
}

void LDMatchmakerViewControllerPrivate::updateCellForPlayer(const Ref<LDPlayer>& player) {
    int index = indexOfPlayer(player);
    if (index < 0)
        return;
    if (auto cell = std::dynamic_pointer_cast<LDTableViewCell>(visibleSlotCell(static_cast<std::size_t>(index))))
        if (auto contents = std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(cell->contents())) {
            contents->setInviteStatus(player->inviteStatus());
            contents->setNeedsDisplay();
        }
}

void LDMatchmakerViewControllerPrivate::scheduleRevertToEmptyPlayer(const Ref<LDPlayer>& player) {
    if (_ended || !player)
        return;
    // The pending call holds the player and a stand-in target, not the screen.
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    SysDelayedPerform::performAfterDelay(_timerTarget, revertAction, player, revertDelay, [weak, player] {
        if (auto me = weak.lock())
            me->revertToEmptyPlayer(player);
    });
}

void LDMatchmakerViewControllerPrivate::cancelPendingRevert(const Ref<LDPlayer>& player) {
    SysDelayedPerform::cancelPreviousPerformRequestsWithTargetOperationArgument(_timerTarget.get(), revertAction,
                                                                                player);
}

void LDMatchmakerViewControllerPrivate::revertToEmptyPlayerAnimated(const Ref<LDPlayer>& player, bool animated) {
    int found = indexOfPlayer(player);
    // The local slot is never emptied, and an empty slot has nothing to give back.
    if (found < 0 || isEmptySlot(player) || player->isLocalPlayer())
        return;
    auto index = static_cast<std::size_t>(found);
    bool covered = presentedViewController() || !isViewLoaded() || !view()->superview();
    if (animated && covered) {
        scheduleRevertToEmptyPlayer(player);
        return;
    }
    if (isRevertedStatus(player->inviteStatus()))
        player->setInviteStatus(0);
    _invitedFriends[index] = _emptyPlayer;
    Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr;
    if (!table || !visibleSlotCell(index))
        return;
    bool laterHeld = std::any_of(_invitedFriends.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                 _invitedFriends.end(), [&](const Ref<LDPlayer>& slot) { return !isEmptySlot(slot); });
    SysTableViewRowAnimation animation = animated ? SysTableViewRowAnimation::fade : SysTableViewRowAnimation::none;
    if (!laterHeld) {
        table->reloadRowsAtIndexPathsWithRowAnimation({SysIndexPath::forRowInSection(index, slotSection)}, animation);
        return;
    }
    _invitedFriends.erase(_invitedFriends.begin() + static_cast<std::ptrdiff_t>(index));
    _invitedFriends.push_back(_emptyPlayer);
    table->beginUpdates();
    table->deleteRowsAtIndexPathsWithRowAnimation({SysIndexPath::forRowInSection(index, slotSection)}, animation);
    table->insertRowsAtIndexPathsWithRowAnimation(
        {SysIndexPath::forRowInSection(_invitedFriends.size() - 1, slotSection)}, animation);
    table->endUpdates();
    renumberVisibleRowsFrom(index);
}

void LDMatchmakerViewControllerPrivate::resetUninvolvedPlayersWithAnimation(bool animated) {
    for (std::size_t i = _invitedFriends.size(); i-- > 0;) {
        if (i >= _invitedFriends.size())
            continue;
        Ref<LDPlayer> slot = _invitedFriends[i];
        // The local slot stays whatever its status, also signed out (status 12).
        if (isEmptySlot(slot) || slot->isLocalPlayer() || isInvolved(slot->inviteStatus()))
            continue;
        cancelPendingRevert(slot);
        revertToEmptyPlayerAnimated(slot, animated);
    }
}

void LDMatchmakerViewControllerPrivate::loadFriends() {
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    if (!local->isAuthenticated())
        return;
    _loadingFriends = true;
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    local->loadFriendsAsPlayersWithCompletionHandler(
        [weak](const std::optional<std::vector<Ref<LDPlayer>>>& answer, const Ref<SysError>& error) {
            Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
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
                if (!(error && real.empty()))
                    friends = std::move(real);
            }
            auto inSlot = [&](const Ref<LDPlayer>& player) {
                return me->invitedPlayerWithID(*player->playerID());
            };
            bool changed = false, ranksDue = false;
            if (!friends) {
                if (!me->_friendPlayers) {
                    me->_friendPlayers = std::vector<Ref<LDPlayer>>{};
                    changed = ranksDue = true;
                }
                me->_loadingFriendsFailed = me->_friendPlayers->empty();
            } else if (!me->_friendPlayers) {
                std::vector<Ref<LDPlayer>> known;
                for (const auto& player : *friends)
                    if (!inSlot(player)) {
                        player->setInviteStatus(0);
                        known.push_back(player);
                    }
                sortPlayers(known);
                me->_friendPlayers = std::move(known);
                changed = ranksDue = true;
                me->_loadingFriendsFailed = false;
            } else {
                auto& known = *me->_friendPlayers;
                for (std::size_t i = known.size(); i-- > 0;)
                    if (!contains(*friends, known[i]) && !inSlot(known[i])) {
                        known.erase(known.begin() + static_cast<std::ptrdiff_t>(i));
                        changed = true;
                    }
                bool added = false;
                for (const auto& player : *friends)
                    if (!contains(me->_declinedPlayers, player) && !contains(known, player) && !inSlot(player)) {
                        known.push_back(player);
                        changed = ranksDue = added = true;
                    }
                if (added)
                    sortPlayers(known);
                me->_loadingFriendsFailed = false;
            }
            if (changed && me->_friendPicker && me->_friendPicker->navigationController()) {
                me->_friendPicker->setLoadingFriendsFailed(me->_loadingFriendsFailed);
                me->_friendPicker->setPickableFriends(me->_friendPlayers);
                if (me->_playersToInvite && me->_numberOfInvitesRemaining > 0)
                    me->preselectPlayersToInvite();
            }
            if (ranksDue)
                me->loadRanks();
            me->_loadingFriends = false;
        });
}

void LDMatchmakerViewControllerPrivate::loadRanks() {
    std::vector<std::string> identifiers;
    if (isInviting()) {
        if (_friendPlayers)
            for (const auto& player : *_friendPlayers)
                if (player->playerID())
                    identifiers.push_back(*player->playerID());
        if (auto local = LDLocalPlayer::localPlayer()->playerID())
            identifiers.push_back(*local);
    } else {
        for (const auto& player : _invitedFriends)
            identifiers.push_back(player->playerID().value_or(std::string()));
    }
    loadRanksForPlayerIDs(identifiers);
}

void LDMatchmakerViewControllerPrivate::loadRanksForPlayerIDs(const std::vector<std::string>& playerIDs) {
    auto leaderboard = make<LDLeaderboard>(playerIDs);
    leaderboard->setTimeScope(LDLeaderboardTimeScope::AllTime);
    if (Ref<LDGame> game = LDGame::currentGame())
        leaderboard->setCategory(game->defaultCategory());
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    leaderboard->loadScoresWithCompletionHandler(
        [weak, leaderboard](const std::optional<std::vector<Ref<LDScore>>>& scores, const Ref<SysError>& error) {
            Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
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

void LDMatchmakerViewControllerPrivate::showFriendPicker() {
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
    case 2:
        showNoPushAlert();
        return;
    default:
        return;
    }
    resetUninvolvedPlayersWithAnimation(true);
    if (!_friendPicker) {
        _friendPicker = make<LDFriendPickerViewController>(_theme ? _theme : LDUITheme::sharedTheme());
        _friendPicker->setFormSheetInsets(formSheetInsets());
        _friendPicker->setDelegate(self<LDMatchmakerViewControllerPrivate>());
    }
    _friendPicker->setMaxPlayers(_numberOfInvitesRemaining);
    _friendPicker->setLoadingFriendsFailed(_loadingFriendsFailed);
    _friendPicker->setPickableFriends(_friendPlayers);
    _friendPicker->setRanks(_ranks);
    _friendPicker->setInviteMessage(_defaultInvitationMessage);
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->pushViewControllerAnimated(_friendPicker, true);
}

void LDMatchmakerViewControllerPrivate::cancelInviteForPlayerAtIndex(std::uint32_t index) {
    if (index >= _invitedFriends.size())
        return;
    Ref<LDPlayer> player = _invitedFriends[index];
    // The local slot and empty slots have no invitation to withdraw.
    if (player->isLocalPlayer() || isEmptySlot(player))
        return;
    auto request = make<LDRemovePlayersFromGameInviteDataRequest>();
    request->players = {player};
    request->send();
    player->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::cancelled));
    ++_numberOfInvitesRemaining;
    updateAddRemovePlayerButtons();
    if (!_friendPlayers)
        _friendPlayers = std::vector<Ref<LDPlayer>>{};
    if (!contains(*_friendPlayers, player)) {
        _friendPlayers->push_back(player);
        sortPlayers(*_friendPlayers);
    }
    sendStatusUpdate();
    revertToEmptyPlayerAnimated(player, true);
}

std::size_t LDMatchmakerViewControllerPrivate::numberOfSectionsInTableView(const Ref<SysTableView>&) {
    return 3;
}

std::size_t LDMatchmakerViewControllerPrivate::tableViewNumberOfRowsInSection(const Ref<SysTableView>&,
                                                                              std::size_t section) {
    if (_loadingExistingPlayers)
        return 0;
    switch (section) {
    case headerSection:
        return _headerView ? 1 : 0;
    case slotSection:
        return _invitedFriends.size();
    case footerSection:
        return _addRemovePlayersView ? 2 : 1;
    default:
        return 0;
    }
}

std::optional<double> LDMatchmakerViewControllerPrivate::tableViewHeightForHeaderInSection(const Ref<SysTableView>&,
                                                                                           std::size_t section) {
    switch (section) {
    case headerSection:
    case slotSection:
        return _headerView ? sectionGap : 0;
    case footerSection:
        return sectionGap;
    default:
        return 0;
    }
}

std::optional<double> LDMatchmakerViewControllerPrivate::tableViewHeightForRowAtIndexPath(const Ref<SysTableView>&,
                                                                                          const SysIndexPath& path) {
    switch (path.section()) {
    case headerSection:
        return LDGameDetailHeaderView::defaultRowHeight();
    case slotSection:
        return slotRowHeight;
    default:
        if (_addRemovePlayersView && path.row() == 0)
            return isTablet() ? 54 : 46;
        return _footerLabel ? _footerLabel->frame().size.height : 0;
    }
}

std::optional<double> LDMatchmakerViewControllerPrivate::marginForTableView(const Ref<SysTableView>&) {
    return (_theme ? _theme : LDUITheme::sharedTheme())->modalTableViewMargin();
}

Ref<SysTableViewCell> LDMatchmakerViewControllerPrivate::tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                                                        const SysIndexPath& path) {
    Ref<LDUITheme> theme = _theme ? _theme : LDUITheme::sharedTheme();
    if (path.section() == headerSection) {
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->dequeueReusableCellWithIdentifier("HeaderCell"));
        if (!cell) {
            cell = make<LDTableViewCell>("HeaderCell");
            cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
            cell->setBackgroundStyle(LDCellBackgroundStyle::tableCell);
            if (auto ground = std::dynamic_pointer_cast<LDCellBackgroundView>(cell->backgroundView()))
                ground->setFillImage(theme->headerBackgroundWithGlowForWidth(table->frame().size.width));
        }
        if (_headerView) {
            _headerView->setGame(LDGame::currentGame());
            cell->setContents(_headerView);
        }
        return cell;
    }
    if (path.section() == footerSection) {
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->dequeueReusableCellWithIdentifier("FooterCell"));
        if (!cell) {
            cell = make<LDTableViewCell>("FooterCell");
            cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
            auto plain = make<SysView>();
            plain->setBackgroundColor(SysColor::clearColor());
            cell->setBackgroundView(plain);
        }
        Ref<SysView> shown = _addRemovePlayersView && path.row() == 0 ? _addRemovePlayersView
                                                                      : std::static_pointer_cast<SysView>(_footerLabel);
        if (shown && shown->superview() != cell->contentView())
            cell->contentView()->addSubview(shown);
        return cell;
    }

    auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->dequeueReusableCellWithIdentifier("InviteCell"));
    if (!cell) {
        cell = make<LDTableViewCell>("InviteCell");
        cell->setTheme(theme);
    }
    auto row = std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(cell->contents());
    if (!row) {
        row = LDMatchmakerPlayerCellContents::matchmakerPlayerContentView();
        cell->setContents(row);
    }
    std::size_t index = path.row();
    Ref<LDPlayer> player = index < _invitedFriends.size() ? _invitedFriends[index] : _emptyPlayer;
    if (!isEmptySlot(player) && (player->alias() || player->isLocalPlayer())) {
        row->setPlayer(player);
        row->setShouldShowPhoto(true);
        row->setShouldShowRank(_ranks != nullptr);
        if (_ranks) {
            auto rank = player->playerID() ? _ranks->find(*player->playerID()) : _ranks->end();
            row->setRankString(rank != _ranks->end() ? std::optional<std::string>(rank->second) : std::nullopt);
        }
    } else {
        // An empty slot shows nothing of whoever the reused row showed before.
        row->setPlayer(nullptr);
        row->setShouldShowPhoto(false);
        row->setShouldShowRank(false);
        row->setRankString(std::nullopt);
    }
    row->setShowsSelectionIcon(false);
    row->setShowsInviteStatus(true);
    row->setShowsUninviteButton(isInviting());
    row->setShowsInviteButton(isInviting() && LDLocalPlayer::localPlayer()->isAuthenticated());
    row->setPadsForInvisibleSelectionIcon(false);
    row->setInviteStatus(player->inviteStatus());
    row->setIndex(static_cast<std::uint32_t>(index));
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    row->setInviteButtonHandler([weak](std::uint32_t) {
        if (auto me = weak.lock())
            me->showFriendPicker();
    });
    row->setUninviteButtonHandler([weak](std::uint32_t at) {
        if (auto me = weak.lock())
            me->cancelInviteForPlayerAtIndex(at);
    });
    row->updateLines();
    row->refreshExpensiveContent();
    row->setNeedsDisplay();
    return cell;
}

} // namespace ludora
