// The slot table of the new-match screen: its sections, the slot rows, the add and remove buttons,
// and how a slot is uninvited and turned back into an empty slot.

#include "ludora/screens/turnbased/LDTurnBasedInviteViewController.h"

#include "ludora/controls/LDButton.h"
#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/screens/matchmaker/LDMatchmakerPlayerCellContents.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

const SysAction<> addPlayerAction{"addPlayer"};
const SysAction<> removePlayerAction{"removePlayer"};
const SysActionKey revertAction{"revertToEmptyPlayer:"};

constexpr double slotRowHeight = 61;

bool isTablet() {
    return SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad;
}

double footerHeight() {
    return isTablet() ? 54 : 46;
}

/// Statuses of a player who is in the match or on the way in; the add and remove rules keep them.
bool isInvolved(std::int32_t status) {
    return status == 2 || status == 7 || status == 8;
}

/// Statuses that a revert takes back to none.
bool isRevertedStatus(std::int32_t status) {
    return status == 3 || status == 4 || status == 9 || status == 10 || status == 11;
}

} // namespace

std::size_t LDTurnBasedInviteViewController::numberOfSectionsInTableView(const Ref<SysTableView>&) {
    return _addRemovePlayersView || _footerLabel ? 3 : 2;
}

std::size_t LDTurnBasedInviteViewController::tableViewNumberOfRowsInSection(const Ref<SysTableView>&,
                                                                            std::size_t section) {
    if (_loadingExistingPlayers)
        return 0;
    switch (section) {
    case headerSection:
        return _headerView ? 1 : 0;
    case slotSection:
        return _invitedFriends.size();
    default:
        return 1;
    }
}

std::optional<double> LDTurnBasedInviteViewController::tableViewHeightForHeaderInSection(const Ref<SysTableView>&,
                                                                                         std::size_t section) {
    if (section == footerSection)
        return 10;
    return _headerView ? 12 : 0;
}

std::optional<double> LDTurnBasedInviteViewController::tableViewHeightForRowAtIndexPath(const Ref<SysTableView>&,
                                                                                        const SysIndexPath& path) {
    switch (path.section()) {
    case headerSection:
        return LDGameDetailHeaderView::defaultRowHeight();
    case slotSection:
        return slotRowHeight;
    default:
        return _addRemovePlayersView ? footerHeight() : 44;
    }
}

std::optional<double> LDTurnBasedInviteViewController::marginForTableView(const Ref<SysTableView>&) {
    return (_theme ? _theme : LDUITheme::sharedTheme())->modalTableViewMargin();
}

Ref<SysTableViewCell> LDTurnBasedInviteViewController::tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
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
        if (_addRemovePlayersView) {
            if (_addRemovePlayersView->superview() != cell->contentView())
                cell->contentView()->addSubview(_addRemovePlayersView);
        } else if (_footerLabel && _footerLabel->superview() != cell->contentView()) {
            cell->contentView()->addSubview(_footerLabel);
        }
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
    row->setShowsUninviteButton(_matchRequest != nullptr);
    row->setShowsInviteButton(_matchRequest != nullptr && LDLocalPlayer::localPlayer()->isAuthenticated());
    row->setPadsForInvisibleSelectionIcon(false);
    row->setInviteStatus(player->inviteStatus());
    row->setIndex(static_cast<std::uint32_t>(index));
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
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

void LDTurnBasedInviteViewController::makeFooter() {
    Ref<LDUITheme> theme = _theme ? _theme : LDUITheme::sharedTheme();
    _addRemovePlayersView = make<SysView>();
    _addRemovePlayersView->setOpaque(false);
    _addRemovePlayersView->setBackgroundColor(SysColor::clearColor());
    auto font = theme->font(LDThemeFont::matchmakerButtonFontOfSize, isTablet() ? 15 : 13);
    auto makeButton = [&](const char* title, const SysAction<>& action) {
        auto button = make<LDButton>(theme);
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

void LDTurnBasedInviteViewController::layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation orientation) {
    double width = isTablet() ? 358 : 300;
    double button = std::round((width - 12) / 2);
    double height = footerHeight();
    if (_addRemovePlayersView)
        _addRemovePlayersView->setFrame(DwRect(0, 0, width, height));
    if (_removePlayerButton)
        _removePlayerButton->setFrame(DwRect(0, height - 46, button, 46));
    if (_addPlayerButton)
        _addPlayerButton->setFrame(DwRect(width - button, height - 46, button, 46));
    if (_footerLabel)
        _footerLabel->setFrame(DwRect(8, 0, width - 16, 44));
    updateNavViewLayoutForOrientation(orientation);
}

Ref<LDPlayer> LDTurnBasedInviteViewController::invitedPlayerWithID(const std::string& playerID) const {
    for (const auto& player : _invitedFriends)
        if (!isEmptySlot(player) && player->playerID() == playerID)
            return player;
    return nullptr;
}

int LDTurnBasedInviteViewController::indexOfPlayer(const Ref<LDPlayer>& player) const {
    if (!player)
        return -1;
    for (std::size_t i = 0; i < _invitedFriends.size(); ++i) {
        const Ref<LDPlayer>& slot = _invitedFriends[i];
        if (isEmptySlot(player) ? slot == player : (!isEmptySlot(slot) && slot->playerID() == player->playerID()))
            return static_cast<int>(i);
    }
    return -1;
}

void LDTurnBasedInviteViewController::updateAddRemovePlayerButtons() {
    if (!_matchRequest)
        return;
    std::size_t count = _invitedFriends.size();
    if (_addPlayerButton)
        _addPlayerButton->setEnabled(count < _matchRequest->maxPlayers());
    bool removable = std::any_of(_invitedFriends.begin(), _invitedFriends.end(), [](const Ref<LDPlayer>& slot) {
        return !slot->isLocalPlayer() && !isInvolved(slot->inviteStatus());
    });
    if (_removePlayerButton)
        _removePlayerButton->setEnabled(count > _matchRequest->minPlayers() && _numberOfInvitesRemaining > 0 &&
                                        removable);
}

void LDTurnBasedInviteViewController::addPlayer() {
    if (!_matchRequest || _invitedFriends.size() >= _matchRequest->maxPlayers())
        return;
    _invitedFriends.push_back(_emptyPlayer);
    SysIndexPath path = SysIndexPath::forRowInSection(_invitedFriends.size() - 1, slotSection);
    if (Ref<SysTableView> table = tableView()) {
        table->insertRowsAtIndexPathsWithRowAnimation({path}, SysTableViewRowAnimation::fade);
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, SysTableViewScrollPosition::top, true);
    }
    updateAddRemovePlayerButtons();
}

void LDTurnBasedInviteViewController::cancelPendingRevert(const Ref<LDPlayer>& player) {
    SysDelayedPerform::cancelPreviousPerformRequestsWithTargetOperationArgument(_timerTarget.get(), revertAction,
                                                                                player);
}

void LDTurnBasedInviteViewController::removePlayer() {
    if (!_matchRequest || _invitedFriends.size() <= _matchRequest->minPlayers())
        return;
    std::size_t found = _invitedFriends.size();
    for (std::size_t i = _invitedFriends.size(); i-- > 0;) {
        const Ref<LDPlayer>& slot = _invitedFriends[i];
        if (!slot->isLocalPlayer() && (isEmptySlot(slot) || !isInvolved(slot->inviteStatus()))) {
            found = i;
            break;
        }
    }
    if (found == _invitedFriends.size())
        return;
    Ref<LDPlayer> player = _invitedFriends[found];
    cancelPendingRevert(player);
    _invitedFriends.erase(_invitedFriends.begin() + static_cast<std::ptrdiff_t>(found));
    // A chosen friend gives its invitation back and can be picked again.
    if (!isEmptySlot(player) && player->inviteStatus() == static_cast<std::int32_t>(LDInviteStatus::turnBasedReady)) {
        if (player->playerID())
            _inviteMessageDictionary.erase(*player->playerID());
        ++_numberOfInvitesRemaining;
        player->setInviteStatus(0);
        if (_friendPlayers) {
            _friendPlayers->push_back(player);
            std::sort(_friendPlayers->begin(), _friendPlayers->end(),
                      [](const auto& a, const auto& b) { return compareTurnBasedPlayers(a, b); });
        }
    }
    Ref<SysTableView> table = tableView();
    if (table)
        table->deleteRowsAtIndexPathsWithRowAnimation({SysIndexPath::forRowInSection(found, slotSection)},
                                                      SysTableViewRowAnimation::fade);
    updateAddRemovePlayerButtons();
    for (std::size_t i = found; i < _invitedFriends.size(); ++i)
        if (Ref<SysTableViewCell> cell = visibleSlotCell(i))
            if (auto row = std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(
                    std::static_pointer_cast<LDTableViewCell>(cell)->contents()))
                row->setIndex(static_cast<std::uint32_t>(i));
}

Ref<SysTableViewCell> LDTurnBasedInviteViewController::visibleSlotCell(std::size_t row) const {
    Ref<SysTableView> table = tableView();
    if (!table)
        return nullptr;
    auto cell = std::dynamic_pointer_cast<LDTableViewCell>(
        table->cellForRowAtIndexPath(SysIndexPath::forRowInSection(row, slotSection)));
    return cell;
}

void LDTurnBasedInviteViewController::cancelInviteForPlayerAtIndex(std::uint32_t index) {
    if (index >= _invitedFriends.size())
        return;
    Ref<LDPlayer> player = _invitedFriends[index];
    // The local slot and empty slots have no invitation to give back.
    if (player->isLocalPlayer() || isEmptySlot(player))
        return;
    if (player->playerID())
        _inviteMessageDictionary.erase(*player->playerID());
    player->setInviteStatus(static_cast<std::int32_t>(LDInviteStatus::cancelled));
    ++_numberOfInvitesRemaining;
    updateAddRemovePlayerButtons();
    if (!_friendPlayers)
        _friendPlayers = std::vector<Ref<LDPlayer>>{};
    _friendPlayers->push_back(player);
    std::sort(_friendPlayers->begin(), _friendPlayers->end(),
              [](const auto& a, const auto& b) { return compareTurnBasedPlayers(a, b); });
    revertToEmptyPlayerAnimated(player, true);
}

void LDTurnBasedInviteViewController::updateCellForPlayer(const Ref<LDPlayer>& player) {
    int index = indexOfPlayer(player);
    if (index < 0)
        return;
    if (Ref<SysTableViewCell> cell = visibleSlotCell(static_cast<std::size_t>(index)))
        if (auto row = std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(
                std::static_pointer_cast<LDTableViewCell>(cell)->contents())) {
            row->setInviteStatus(player->inviteStatus());
            row->setNeedsDisplay();
        }
}

void LDTurnBasedInviteViewController::revertToEmptyPlayerAnimated(const Ref<LDPlayer>& player, bool animated) {
    int found = indexOfPlayer(player);
    if (found < 0 || isEmptySlot(player))
        return;
    // The local slot is never emptied.
    if (player->isLocalPlayer())
        return;
    auto index = static_cast<std::size_t>(found);
    bool covered = presentedViewController() || !isViewLoaded() || !view()->window();
    Ref<SysNavigationController> navigation = navigationController();
    if (navigation && navigation->topViewController() != self<SysViewController>())
        covered = true;
    if (animated && covered) {
        if (_ended)
            return;
        WeakRef<LDTurnBasedInviteViewController> weak = self<LDTurnBasedInviteViewController>();
        // The pending call holds a stand-in target, so a screen let go while covered is not kept alive.
        SysDelayedPerform::performAfterDelay(_timerTarget, revertAction, player, 3.0, [weak, player] {
            if (auto me = weak.lock())
                me->revertToEmptyPlayer(player);
        });
        return;
    }
    if (isRevertedStatus(player->inviteStatus()))
        player->setInviteStatus(0);
    _invitedFriends[index] = _emptyPlayer;
    Ref<SysTableView> table = tableView();
    if (!table || !visibleSlotCell(index))
        return;
    bool laterHeld = std::any_of(_invitedFriends.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                 _invitedFriends.end(), [&](const Ref<LDPlayer>& slot) { return !isEmptySlot(slot); });
    SysTableViewRowAnimation animation = animated ? SysTableViewRowAnimation::fade : SysTableViewRowAnimation::none;
    if (laterHeld) {
        _invitedFriends.erase(_invitedFriends.begin() + static_cast<std::ptrdiff_t>(index));
        _invitedFriends.push_back(_emptyPlayer);
        table->beginUpdates();
        table->deleteRowsAtIndexPathsWithRowAnimation({SysIndexPath::forRowInSection(index, slotSection)}, animation);
        table->insertRowsAtIndexPathsWithRowAnimation(
            {SysIndexPath::forRowInSection(_invitedFriends.size() - 1, slotSection)}, animation);
        table->endUpdates();
        for (std::size_t i = index; i < _invitedFriends.size(); ++i)
            if (Ref<SysTableViewCell> cell = visibleSlotCell(i))
                if (auto row = std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(
                        std::static_pointer_cast<LDTableViewCell>(cell)->contents()))
                    row->setIndex(static_cast<std::uint32_t>(i));
    } else {
        table->reloadRowsAtIndexPathsWithRowAnimation({SysIndexPath::forRowInSection(index, slotSection)}, animation);
    }
}

void LDTurnBasedInviteViewController::resetUninvolvedPlayersWithAnimation(bool animated) {
    for (std::size_t i = _invitedFriends.size(); i-- > 0;) {
        if (i >= _invitedFriends.size())
            continue;
        Ref<LDPlayer> slot = _invitedFriends[i];
        // The local slot stays whatever its status, also signed out.
        if (isEmptySlot(slot) || slot->isLocalPlayer())
            continue;
        std::int32_t status = slot->inviteStatus();
        if (status == 8 || status == 13)
            continue;
        cancelPendingRevert(slot);
        revertToEmptyPlayerAnimated(slot, animated);
    }
}

} // namespace ludora
