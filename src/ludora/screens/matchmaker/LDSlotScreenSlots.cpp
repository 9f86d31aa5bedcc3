// The slot screens' shared slots and table: finding, adding and removing slots, a slot falling back to
// empty, and the three-section table with its header, slot and footer cells.

#include "ludora/screens/matchmaker/LDSlotScreen.h"

#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDMatchmakerPlayerCellContents.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <algorithm>

namespace ludora {

namespace {

// Scheduling and cancelling a revert must both use this key, because a pending call is found again
// by its target, this key and the player.
const SysActionKey revertAction{"revertToEmptyPlayer:"};

constexpr double slotRowHeight = 61;
constexpr double footerSectionGap = 10;

/// Invited, connecting or ready: a player who is in the match or on the way in.
bool isInvolved(std::int32_t status) {
    return status == 2 || status == 7 || status == 8;
}

/// The ends that a return to empty takes back to no status; a decline or an incompatibility stays.
bool isRevertedStatus(std::int32_t status) {
    return status == 3 || status == 4 || status == 9 || status == 10 || status == 11;
}

} // namespace

// Slots are searched from the top and the first match wins; nullptr means that no held slot has
// this identifier.
Ref<LDPlayer> LDSlotScreen::invitedPlayerWithID(const std::string& playerID) const {
    // Empty slots answer to no identifier: the placeholder is found by identity alone.
    for (const auto& player : _invitedFriends)
        if (!isEmptySlot(player) && player->playerID() == playerID)
            return player;
    return nullptr;
}

// An empty player is matched by identity, which gives the first empty slot. Any other player is
// matched by identifier, so a different object for the same player still finds its slot. The
// result is -1 for null or for a player without a slot.
int LDSlotScreen::indexOfPlayer(const Ref<LDPlayer>& player) const {
    if (!player)
        return -1;
    for (std::size_t i = 0; i < _invitedFriends.size(); ++i) {
        const Ref<LDPlayer>& slot = _invitedFriends[i];
        if (isEmptySlot(player) ? slot == player : (!isEmptySlot(slot) && slot->playerID() == player->playerID()))
            return static_cast<int>(i);
    }
    return -1;
}

void LDSlotScreen::addPlayer() {
    // With a match request its maximum is the limit: at a maximum of 4, a fourth slot can be added
    // but not a fifth. Without a request the rules alone decide whether slots may be added.
    if (_matchRequest ? _invitedFriends.size() >= _matchRequest->maxPlayers() : !_rules.unlimitedWithoutRequest)
        return;
    // The list grows before the table is told, since the table takes its row count from this list.
    _invitedFriends.push_back(_emptyPlayer);
    SysIndexPath path = SysIndexPath::forRowInSection(_invitedFriends.size() - 1, slotSection);
    // Before the view is loaded only the list changes; no row has to be inserted.
    if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr) {
        table->insertRowsAtIndexPathsWithRowAnimation({path}, SysTableViewRowAnimation::fade);
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, SysTableViewScrollPosition::top, true);
    }
    updateAddRemovePlayerButtons();
}

// Gives up one slot, the lowest one in the table that is empty or whose player is not involved.
// Nothing happens at the request's minimum or when no slot qualifies.
void LDSlotScreen::removePlayer() {
    if (_matchRequest ? _invitedFriends.size() <= _matchRequest->minPlayers() : !_rules.unlimitedWithoutRequest)
        return;
    // The list's size stands for "none found", as no slot can have that index.
    std::size_t found = _invitedFriends.size();
    // The index is unsigned, so it is tested before it is lowered; the loop ends after slot 0
    // without wrapping round.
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
    // This copy keeps the player alive after the erase, for the hook below.
    Ref<LDPlayer> player = _invitedFriends[found];
    // A revert still waiting for this player would otherwise fire after the slot is gone.
    cancelPendingRevert(player);
    _invitedFriends.erase(_invitedFriends.begin() + static_cast<std::ptrdiff_t>(found));
    // The hook runs when the player is already out of the list, so a search for its slot no longer
    // finds the removed one.
    if (!isEmptySlot(player))
        didRemoveSlotPlayer(player);
    if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr)
        table->deleteRowsAtIndexPathsWithRowAnimation({SysIndexPath::forRowInSection(found, slotSection)},
                                                      SysTableViewRowAnimation::fade);
    updateAddRemovePlayerButtons();
    // Rows below the removed one have moved up. With slot 1 of four removed, the old slots 2 and 3
    // must now carry the numbers 1 and 2.
    renumberVisibleRowsFrom(found);
}

// Needs to run after each change to the number of slots or to a status, as the buttons hold no
// link to the list. Without a match request they are left as they are.
void LDSlotScreen::updateAddRemovePlayerButtons() {
    if (!_matchRequest)
        return;
    std::size_t count = _invitedFriends.size();
    if (_addPlayerButton)
        _addPlayerButton->setEnabled(count < _matchRequest->maxPlayers());
    // Where the rules do not make empty slots removable outright, an empty slot is judged by the
    // placeholder's own status, like any player.
    bool removable = std::any_of(_invitedFriends.begin(), _invitedFriends.end(), [this](const Ref<LDPlayer>& slot) {
        return !slot->isLocalPlayer() &&
               ((_rules.emptySlotAlwaysRemovable && isEmptySlot(slot)) || !isInvolved(slot->inviteStatus()));
    });
    // Removal needs more slots than the minimum, at least one invite remaining and a slot that can
    // go. With a minimum of 2 and two slots the button is off, whatever the slots hold.
    if (_removePlayerButton)
        _removePlayerButton->setEnabled(count > _matchRequest->minPlayers() && _numberOfInvitesRemaining > 0 &&
                                        removable);
}

// Puts a player back among the known friends. An absent list differs from an empty one: it stays
// absent, and the player is not recorded, unless makeList asks for a new list.
void LDSlotScreen::returnToFriendPlayers(const Ref<LDPlayer>& player, bool makeList) {
    if (!_friendPlayers && makeList)
        _friendPlayers = std::vector<Ref<LDPlayer>>{};
    if (!_friendPlayers)
        return;
    auto& known = *_friendPlayers;
    // The comparison is by identifier, so a second object for a known player adds no duplicate.
    if (std::any_of(known.begin(), known.end(),
                    [&](const Ref<LDPlayer>& p) { return p->playerID() == player->playerID(); }))
        return;
    known.push_back(player);
    // The whole list is sorted again to keep the order of compareSlotPlayers after the append.
    std::sort(known.begin(), known.end(), compareSlotPlayers);
}

// Fills the topmost placeholder, so the number of slots stays the same, or appends when none is
// left. Only the list changes: neither the table nor the buttons are updated, and the request's
// maximum is not checked.
void LDSlotScreen::placeInFirstEmptySlot(const Ref<LDPlayer>& player) {
    auto empty = std::find(_invitedFriends.begin(), _invitedFriends.end(), _emptyPlayer);
    if (empty != _invitedFriends.end())
        *empty = player;
    else
        _invitedFriends.push_back(player);
}

void LDSlotScreen::scrollLastSlotToTop() {
    // The test for an empty list also keeps the unsigned size minus one from wrapping to a huge
    // row.
    if (Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr; table && !_invitedFriends.empty())
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(
            SysIndexPath::forRowInSection(_invitedFriends.size() - 1, slotSection), SysTableViewScrollPosition::top,
            false);
}

// Collects the known friends' identifiers in list order and then the local player's. Players
// without an identifier are left out, and an absent friend list counts as empty.
std::vector<std::string> LDSlotScreen::friendAndLocalPlayerIDs() const {
    std::vector<std::string> identifiers;
    if (_friendPlayers)
        for (const auto& player : *_friendPlayers)
            if (player->playerID())
                identifiers.push_back(*player->playerID());
    if (auto local = LDLocalPlayer::localPlayer()->playerID())
        identifiers.push_back(*local);
    return identifiers;
}

// Gives nullptr while the view is not loaded or when the table has no cell for the row, so callers
// must test the result.
Ref<SysTableViewCell> LDSlotScreen::visibleSlotCell(std::size_t row) const {
    Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr;
    return table ? table->cellForRowAtIndexPath(SysIndexPath::forRowInSection(row, slotSection)) : nullptr;
}

// Gives the cells on screen their present slot numbers after rows have shifted. Slots without a
// cell are passed over; they get their number when tableViewCellForRowAtIndexPath builds the row.
void LDSlotScreen::renumberVisibleRowsFrom(std::size_t row) {
    for (std::size_t i = row; i < _invitedFriends.size(); ++i)
        if (auto cell = std::dynamic_pointer_cast<LDTableViewCell>(visibleSlotCell(i)))
            if (auto contents = std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(cell->contents()))
                contents->setIndex(static_cast<std::uint32_t>(i));
}

// Refreshes only the status of a row already on screen. A player without a slot or without a
// visible cell needs no work, as a cell takes the status afresh when it is next filled.
void LDSlotScreen::updateCellForPlayer(const Ref<LDPlayer>& player) {
    int index = indexOfPlayer(player);
    if (index < 0)
        return;
    if (auto cell = std::dynamic_pointer_cast<LDTableViewCell>(visibleSlotCell(static_cast<std::size_t>(index))))
        if (auto contents = std::dynamic_pointer_cast<LDMatchmakerPlayerCellContents>(cell->contents())) {
            contents->setInviteStatus(player->inviteStatus());
            contents->setNeedsDisplay();
        }
}

void LDSlotScreen::scheduleRevertToEmptyPlayer(const Ref<LDPlayer>& player) {
    // Once the screen has ended no new call is queued.
    if (_ended || !player)
        return;
    // The pending call holds the player and a stand-in target, not the screen.
    WeakRef<LDSlotScreen> weak = self<LDSlotScreen>();
    SysDelayedPerform::performAfterDelay(_timerTarget, revertAction, player, revertDelay, [weak, player] {
        if (auto me = weak.lock())
            me->revertToEmptyPlayer(player);
    });
}

// Only this player's pending call is dropped; reverts waiting for other players keep their time.
void LDSlotScreen::cancelPendingRevert(const Ref<LDPlayer>& player) {
    SysDelayedPerform::cancelPreviousPerformRequestsWithTargetOperationArgument(_timerTarget.get(), revertAction,
                                                                                player);
}

// Swaps the player for the placeholder and, if its row is on screen, closes the gap so that held
// slots stay above the empty one. The number of slots is the same before and after.
void LDSlotScreen::revertToEmptyPlayerAnimated(const Ref<LDPlayer>& player, bool animated) {
    int found = indexOfPlayer(player);
    // The local slot is never emptied, and an empty slot has nothing to give back.
    if (found < 0 || isEmptySlot(player) || player->isLocalPlayer())
        return;
    auto index = static_cast<std::size_t>(found);
    // While the screen is covered an animated revert is put off by the usual delay with nothing
    // changed yet. A revert without animation goes through at once.
    if (animated && isCoveredForRevert()) {
        scheduleRevertToEmptyPlayer(player);
        return;
    }
    // The player object may live on in other lists, so an ended invite's status is cleared here
    // before the slot lets go of it.
    if (isRevertedStatus(player->inviteStatus()))
        player->setInviteStatus(0);
    _invitedFriends[index] = _emptyPlayer;
    Ref<SysTableView> table = isViewLoaded() ? tableView() : nullptr;
    // Without a visible row the placeholder simply stays where the player was, even with held
    // slots after it.
    if (!table || !visibleSlotCell(index))
        return;
    // Decides between reloading one row and moving the gap to the end. With slots A, B, C, empty,
    // a revert of C only reloads row 2, but a revert of B has C after it and must close up.
    bool laterHeld = std::any_of(_invitedFriends.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                 _invitedFriends.end(), [&](const Ref<LDPlayer>& slot) { return !isEmptySlot(slot); });
    SysTableViewRowAnimation animation = animated ? SysTableViewRowAnimation::fade : SysTableViewRowAnimation::none;
    if (!laterHeld) {
        table->reloadRowsAtIndexPathsWithRowAnimation({SysIndexPath::forRowInSection(index, slotSection)}, animation);
        return;
    }
    // From A, empty, C, empty the list becomes A, C, empty, empty: the gap at index 1 goes and a
    // placeholder joins the end.
    _invitedFriends.erase(_invitedFriends.begin() + static_cast<std::ptrdiff_t>(index));
    _invitedFriends.push_back(_emptyPlayer);
    // The deletion and the insertion form one update, since the list already has its final state
    // and its size has not changed. In the example row 1 goes and row 3 comes.
    table->beginUpdates();
    table->deleteRowsAtIndexPathsWithRowAnimation({SysIndexPath::forRowInSection(index, slotSection)}, animation);
    table->insertRowsAtIndexPathsWithRowAnimation(
        {SysIndexPath::forRowInSection(_invitedFriends.size() - 1, slotSection)}, animation);
    table->endUpdates();
    renumberVisibleRowsFrom(index);
}

void LDSlotScreen::resetUninvolvedPlayersWithAnimation(bool animated) {
    const std::vector<std::int32_t>& kept = _rules.keptOnReset;
    // The walk goes from the end because a revert can shift the later slots up by one. Those have
    // been looked at by then, so none is skipped.
    for (std::size_t i = _invitedFriends.size(); i-- > 0;) {
        // A revert may leave the list shorter than when the walk began, so the index is checked
        // again.
        if (i >= _invitedFriends.size())
            continue;
        // A copy is needed, not a reference: the revert overwrites this very element while it
        // still uses the player passed to it.
        Ref<LDPlayer> slot = _invitedFriends[i];
        // The local slot stays whatever its status, also signed out (status 12).
        if (isEmptySlot(slot) || slot->isLocalPlayer() ||
            std::find(kept.begin(), kept.end(), slot->inviteStatus()) != kept.end())
            continue;
        // Cancelling comes first, so that a revert put off by a covered screen leaves one pending
        // call for the player and not two.
        cancelPendingRevert(slot);
        revertToEmptyPlayerAnimated(slot, animated);
    }
}

std::size_t LDSlotScreen::numberOfSectionsInTableView(const Ref<SysTableView>&) {
    return hasFooterSection() ? 3 : 2;
}

std::size_t LDSlotScreen::tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t section) {
    // While existing players load, every section is empty, also the header and the footer.
    if (_loadingExistingPlayers)
        return 0;
    switch (section) {
    case headerSection:
        return _headerView ? 1 : 0;
    case slotSection:
        return _invitedFriends.size();
    case footerSection:
        return numberOfFooterRows();
    default:
        return 0;
    }
}

std::optional<double> LDSlotScreen::tableViewHeightForHeaderInSection(const Ref<SysTableView>&, std::size_t section) {
    switch (section) {
    case headerSection:
    case slotSection:
        // Without a header view the space above both sections closes up as well.
        return _headerView ? _rules.sectionHeaderHeight : 0;
    case footerSection:
        return footerSectionGap;
    default:
        return 0;
    }
}

std::optional<double> LDSlotScreen::tableViewHeightForRowAtIndexPath(const Ref<SysTableView>&,
                                                                     const SysIndexPath& path) {
    switch (path.section()) {
    case headerSection:
        return LDGameDetailHeaderView::defaultRowHeight();
    case slotSection:
        return slotRowHeight;
    default:
        return footerRowHeight(path.row());
    }
}

std::optional<double> LDSlotScreen::marginForTableView(const Ref<SysTableView>&) {
    // The shared theme stands in until the screen has one of its own.
    return (_theme ? _theme : LDUITheme::sharedTheme())->modalTableViewMargin();
}

Ref<SysTableViewCell> LDSlotScreen::tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                                   const SysIndexPath& path) {
    Ref<LDUITheme> theme = _theme ? _theme : LDUITheme::sharedTheme();
    if (path.section() == headerSection) {
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->dequeueReusableCellWithIdentifier("HeaderCell"));
        if (!cell) {
            cell = make<LDTableViewCell>("HeaderCell");
            cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
            cell->setBackgroundStyle(LDCellBackgroundStyle::tableCell);
            // The picture is made for the table's width at the time the cell is created; a reused
            // cell keeps it.
            if (auto ground = std::dynamic_pointer_cast<LDCellBackgroundView>(cell->backgroundView()))
                ground->setFillImage(theme->headerBackgroundWithGlowForWidth(table->frame().size.width));
        }
        if (_headerView) {
            // The game is set each time the cell is asked for, so the header follows a change of
            // the current game.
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
        Ref<SysView> shown = footerViewForRow(path.row());
        // A view has one superview, so adding it takes it out of the cell that held it before. If
        // it is already here, nothing is done.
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
    // The contents are made once per cell and then reused, so everything below must be set on each
    // pass or the previous row's values would show.
    if (!row) {
        row = LDMatchmakerPlayerCellContents::matchmakerPlayerContentView();
        cell->setContents(row);
    }
    std::size_t index = path.row();
    // A row past the end of the list is drawn as an empty slot.
    Ref<LDPlayer> player = index < _invitedFriends.size() ? _invitedFriends[index] : _emptyPlayer;
    // A player whose alias is not known yet is drawn like an empty slot, except the local player.
    if (!isEmptySlot(player) && (player->alias() || player->isLocalPlayer())) {
        row->setPlayer(player);
        row->setShouldShowPhoto(true);
        row->setShouldShowRank(_ranks != nullptr);
        if (_ranks) {
            // A player without an identifier counts as not found, and the missing rank then clears
            // the text left by an earlier row.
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
    bool inviting = _matchRequest != nullptr;
    row->setShowsSelectionIcon(false);
    row->setShowsInviteStatus(true);
    row->setShowsUninviteButton(inviting);
    // Inviting also needs a signed-in local player, while the uninvite button depends on the
    // request alone.
    row->setShowsInviteButton(inviting && LDLocalPlayer::localPlayer()->isAuthenticated());
    row->setPadsForInvisibleSelectionIcon(false);
    // The status comes from the slot's player even when the row is drawn as empty for want of an
    // alias.
    row->setInviteStatus(player->inviteStatus());
    row->setIndex(static_cast<std::uint32_t>(index));
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    // The row keeps these handlers, so they hold the screen weakly; a press after the screen is
    // gone does nothing.
    WeakRef<LDSlotScreen> weak = self<LDSlotScreen>();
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
