// The real-time matchmaker's own part of the player slots: the accepted players, the rules that
// differ from the turn-based new-match screen (when a revert waits, whose ranks load, who may be
// offered again, the footer's two rows) and the withdrawal of one invitation from its row.

#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include "ludora/host/ui/SysLabel.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/requests/LDRemovePlayersFromGameInviteDataRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"

#include <algorithm>

namespace ludora {

bool compareMatchmakerPlayers(const Ref<LDPlayer>& first, const Ref<LDPlayer>& second, void*) {
    return compareSlotPlayers(first, second);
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

void LDMatchmakerViewControllerPrivate::updateAddRemovePlayerButtons() {
    if (!isInviting())
        return;
    LDSlotScreen::updateAddRemovePlayerButtons();
    updateWaitTime();
}

bool LDMatchmakerViewControllerPrivate::isCoveredForRevert() {
    // A pushed screen of the stack (the friend picker) takes this view out of its superview.
    return presentedViewController() || !isViewLoaded() || !view()->superview();
}

std::vector<std::string> LDMatchmakerViewControllerPrivate::rankPlayerIDs() const {
    if (isInviting())
        return friendAndLocalPlayerIDs();
    // The empty placeholder stands in with its identifier "".
    std::vector<std::string> identifiers;
    for (const auto& player : _invitedFriends)
        identifiers.push_back(player->playerID().value_or(std::string()));
    return identifiers;
}

bool LDMatchmakerViewControllerPrivate::mayOfferFriend(const Ref<LDPlayer>& player) const {
    // A player who declined or could not take part is not offered again.
    return std::none_of(_declinedPlayers.begin(), _declinedPlayers.end(),
                        [&](const Ref<LDPlayer>& declined) { return declined->playerID() == player->playerID(); });
}

Ref<SysView> LDMatchmakerViewControllerPrivate::footerViewForRow(std::size_t row) const {
    // The slot buttons' row comes first where they exist; the waiting time (or the host's) follows.
    if (_addRemovePlayersView && row == 0)
        return _addRemovePlayersView;
    return _footerLabel;
}

double LDMatchmakerViewControllerPrivate::footerRowHeight(std::size_t row) const {
    if (_addRemovePlayersView && row == 0)
        return slotButtonRowHeight();
    return _footerLabel ? _footerLabel->frame().size.height : 0;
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
    returnToFriendPlayers(player, true);
    sendStatusUpdate();
    revertToEmptyPlayerAnimated(player, true);
}

} // namespace ludora
