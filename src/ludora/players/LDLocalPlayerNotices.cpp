// The local player as the receiver of arenad's notices, and its tests of
// e-mail addresses against the account.

#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/contacts/SysContactPerson.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDMultiplayerLink.h"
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
        // has loaded. The alert that names the inviter is the account screens'.
        auto inviter = link.inviterOf ? link.inviterOf(invite) : std::nullopt;
        auto me = self<LDLocalPlayer>();
        auto finish = [me, invite, link](const std::optional<std::vector<Ref<LDPlayer>>>&, const Ref<SysError>&) {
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
