// The new-match screen's own part of the slot table (the rest is `LDSlotScreen`'s): the footer's one
// row and its frames, when a revert waits, whose ranks load, and how a chosen friend is uninvited or
// removed and can be picked again.

#include "ludora/screens/turnbased/LDTurnBasedInviteViewController.h"

#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"

namespace ludora {

void LDTurnBasedInviteViewController::layoutSubviewsForInterfaceOrientation(SysInterfaceOrientation orientation) {
    const double width = layoutSlotButtons();
    if (_footerLabel)
        _footerLabel->setFrame(DwRect(8, 0, width - 16, 44));
    updateNavViewLayoutForOrientation(orientation);
}

Ref<SysView> LDTurnBasedInviteViewController::footerViewForRow(std::size_t) const {
    if (_addRemovePlayersView)
        return _addRemovePlayersView;
    return _footerLabel;
}

double LDTurnBasedInviteViewController::footerRowHeight(std::size_t) const {
    return _addRemovePlayersView ? slotButtonRowHeight() : 44;
}

bool LDTurnBasedInviteViewController::isCoveredForRevert() {
    // Covered: something presented over the screen, the screen out of the window, or another screen
    // of the stack (the friend picker) on top of it.
    if (presentedViewController() || !isViewLoaded() || !view()->window())
        return true;
    Ref<SysNavigationController> navigation = navigationController();
    return navigation && navigation->topViewController() != self<SysViewController>();
}

std::vector<std::string> LDTurnBasedInviteViewController::rankPlayerIDs() const {
    if (_matchRequest && _friendPlayers)
        return friendAndLocalPlayerIDs();
    std::vector<std::string> identifiers;
    for (const auto& player : _invitedFriends)
        if (player->playerID())
            identifiers.push_back(*player->playerID());
    return identifiers;
}

void LDTurnBasedInviteViewController::didRemoveSlotPlayer(const Ref<LDPlayer>& player) {
    if (player->inviteStatus() != static_cast<std::int32_t>(LDInviteStatus::turnBasedReady))
        return;
    if (player->playerID())
        _inviteMessageDictionary.erase(*player->playerID());
    ++_numberOfInvitesRemaining;
    player->setInviteStatus(0);
    returnToFriendPlayers(player, false);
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
    returnToFriendPlayers(player, true);
    revertToEmptyPlayerAnimated(player, true);
}

} // namespace ludora
