// The local player as the receiver of arenad's notices, and its tests of
// e-mail addresses against the account.

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/contacts/SysContactPerson.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDMultiplayerLink.h"
#include "ludora/players/LDSignInQuestions.h"
#include "ludora/players/requests/LDGetFriendIDsDataRequest.h"

#include <set>

namespace ludora {

namespace {

std::optional<std::string> textIn(const SysNotification& notice, const char* key) {
    auto found = notice.userInfo.find(key);
    if (found == notice.userInfo.end() || !found->second.string())
        return std::nullopt;
    return *found->second.string();
}

/// Tells the player that `inviter` withdrew the accepted invite. An inviter who could not be loaded
/// is named as the anonymous player.
void alertInviteCancelledBy(const Ref<LDPlayer>& inviter) {
    auto alert = LDSignInQuestions::current().alertInviteCancelled;
    if (!alert)
        return;
    std::optional<std::string> name = inviter ? inviter->displayName() : std::nullopt;
    if (!name)
        name = LDPlayer::anonymousPlayer()->alias();
    alert(SysFormat(LDLocalizedString("GAME_INVITE_CANCELLED_ALERT_HEADER_ALIAS_FORMAT"), name));
}

/// Whether the notice is for this application.
bool isForThisApplication(const SysNotification& notice) {
    auto bundleID = textIn(notice, LDBundleIDKey);
    auto bundle = SysApplication::mainBundle();
    return bundleID && bundle && bundle->bundleIdentifier() == *bundleID;
}

} // namespace

void LDLocalPlayer::daemonFetchGameInvite(const SysNotification& notice) {
    if (!isForThisApplication(notice))
        return;
    if (auto look = LDMultiplayerLink::current().lookForInvite)
        look();
}

void LDLocalPlayer::daemonFetchTurnBasedEvent(const SysNotification& notice) {
    if (!isForThisApplication(notice))
        return;
    if (auto look = LDMultiplayerLink::current().lookForEvent)
        look();
}

void LDLocalPlayer::daemonCancelledGameInvite(const SysNotification& notice) {
    auto inviteID = textIn(notice, LDInviteIDKey);
    if (!inviteID) {
        LD_LOG(LDLogBitError, "ignoring cancelled invite notification without ID");
        return;
    }
    auto link = LDMultiplayerLink::current();
    Ref<LDInvite> invite = _acceptedInvite;
    if (invite && link.inviteIDOf && link.inviteIDOf(invite) == inviteID) {
        // The invite that matched is the one cancelled, whatever is accepted by the time the inviter
        // has loaded.
        auto inviter = link.inviterOf ? link.inviterOf(invite) : std::nullopt;
        auto me = self<LDLocalPlayer>();
        auto finish = [me, invite, link](const std::optional<std::vector<Ref<LDPlayer>>>& players,
                                         const Ref<SysError>&) {
            alertInviteCancelledBy(players && !players->empty() ? players->back() : nullptr);
            if (link.markCancelled)
                link.markCancelled(invite);
            if (me->_acceptedInvite == invite)
                me->_acceptedInvite = nullptr;
        };
        loadPlayersForIdentifiersWithCompletionHandler(
            inviter ? std::vector<std::string>{*inviter} : std::vector<std::string>{}, finish);
        return;
    }
    SysNotificationCenter::defaultCenter().post(notice.name, self<LDLocalPlayer>(),
                                                SysDictionary{{LDInviteIDKey, *inviteID}});
}

void LDLocalPlayer::daemonInviteeRespondedToGameInvite(const SysNotification& notice) {
    if (!isForThisApplication(notice)) {
        LD_LOG(LDLogBitError, "ignoring invitee response for some other app with identifier %@",
               textIn(notice, LDBundleIDKey));
        return;
    }
    SysNotificationCenter::defaultCenter().post(notice.name, self<LDLocalPlayer>(), notice.userInfo);
}

void LDLocalPlayer::invalidatedCache(const SysNotification& notice) {
    if (textIn(notice, LDBagKey) == std::string(LDBagKeyGetFriendIDs))
        loadFriendIDsWithCompletionHandler(nullptr);
}

bool LDLocalPlayer::matchesContactRecord(const SysContactPerson& person) const {
    if (!person.emails)
        return false;
    if (person.emails->empty()) {
        LD_LOG(LDLogBitError, "no email info for %@", person.description());
        return false;
    }
    const std::vector<std::string> values = person.emails->values();
    std::set<std::string> addresses(values.begin(), values.end());
    if (auto entries = emails())
        for (const auto& entry : *entries)
            if (entry && entry->address && addresses.count(*entry->address))
                return true;
    return false;
}

} // namespace ludora
