/*
 * Keeps real-time invitations in memory and, in two database tables, what a player's game has yet
 * to fetch. An invitation enters through add; lookups then hand out pointers into the map, and
 * callers change the invitees they lead to in place. decline and withdraw move one device to its
 * new state, the first telling the inviter and the second the invitee's device. ArenetPending
 * holds an accepted invite, or a list of chosen players, until the game takes it, and taking it
 * deletes the row. Since answers change shared state step by step, the database's lock has to span
 * a lookup and the use of its result.
 */
#include "ArenetInvitations.h"

#include "ArenetRecords.h"
#include "ArenetService.h"
#include "ArenetWire.h"

#include "ludora/host/base/SysBase64.h"
#include "ludora/host/base/SysPropertyList.h"

#include <algorithm>

namespace ludora::arenet {

namespace {

// Nothing a device sends says which protocol version the invitee's game must speak; every invited match is
// framed, so the service says 1.
constexpr int InviteVersion = 1;
// The address translation type of a device the service has not probed.

std::optional<SysDictionary> dictionaryFrom(const std::vector<std::uint8_t>& bytes) {
    // Bytes that do not parse, or that parse to something other than a dictionary, both give
    // nullopt, so callers treat an unreadable row like one without content.
    auto value = SysPropertyList::valueFromData(SysData(bytes), SysPropertyList::Format::Binary);
    if (!value || !value->dictionary())
        return std::nullopt;
    return *value->dictionary();
}

} // namespace

// The account alone is not enough, as one player can have several devices in the list, each with
// its own state. The pointer leads into invitees and holds only while that vector is not changed.
// Null means this device was not asked.
ArenetInvitee* ArenetInvitation::inviteeOn(std::int64_t account, const std::string& device) {
    for (ArenetInvitee& invitee : invitees)
        if (invitee.account == account && invitee.device.identifier == device)
            return &invitee;
    return nullptr;
}

// An invitee's state plays no part: one who declined or was withdrawn still counts. So
// reconnectInvitation can call back a player whose earlier invitation ended that way.
bool ArenetInvitation::involves(std::int64_t account) const {
    return inviter == account || std::any_of(invitees.begin(), invitees.end(),
                                             [&](const ArenetInvitee& invitee) { return invitee.account == account; });
}

// The identifier goes into _order and the map together, so the searches below can index
// _invitations with an entry of _order without creating an empty invitation. The reference stays
// valid as others are added, because std::map does not move its elements, and nothing in this
// class erases one.
ArenetInvitation& ArenetInvitations::add(ArenetInvitation invitation) {
    std::string id = invitation.id;
    _order.push_back(id);
    return _invitations[id] = std::move(invitation);
}

ArenetInvitation* ArenetInvitations::byID(const std::string& id) {
    auto found = _invitations.find(id);
    return found == _invitations.end() ? nullptr : &found->second;
}

// Several invitations can share a token, since reconnectInvitation issues a new one under the old
// token; the walk from the newest back lets the latest win. The account test keeps a token from
// opening an invitation to somebody outside it.
ArenetInvitation* ArenetInvitations::byToken(const SysData& token, std::int64_t account) {
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        ArenetInvitation& invitation = _invitations[*it];
        if (invitation.sessionToken == token && invitation.involves(account))
            return &invitation;
    }
    return nullptr;
}

// The two parties may come from different invitations under the token. If A invited B and C, and C
// later invited B back, the newest invitation is read first and supplies B and C with their latest
// devices; the older one only fills a side still empty.
std::optional<std::pair<ArenetInvitee, ArenetInvitee>>
ArenetInvitations::partiesOf(const SysData& token, const std::string& bundleID, std::int64_t account,
                             const std::string& device, const std::string& peerPlayerID) {
    std::optional<ArenetInvitee> self, peer;
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        const ArenetInvitation& invitation = _invitations[*it];
        if (invitation.sessionToken != token || invitation.bundleID != bundleID)
            continue;
        // The inviter has no state of its own, so it is entered as an accepted party and then
        // matched by the same test as the invitees.
        std::vector<ArenetInvitee> parties{
            {invitation.inviter, invitation.inviterPlayerID, invitation.inviterDevice, ArenetInviteeState::Accepted}};
        for (const ArenetInvitee& invitee : invitation.invitees)
            if (invitee.state == ArenetInviteeState::Accepted)
                parties.push_back(invitee);
        // The caller must match by device, the peer by player identifier only, so the first
        // accepted device of the peer in the list is taken. A party of the caller's own account is
        // never the peer, even on another device.
        for (const ArenetInvitee& party : parties) {
            if (!self && party.account == account && party.device.identifier == device)
                self = party;
            else if (!peer && party.playerID == peerPlayerID && party.account != account)
                peer = party;
        }
    }
    if (!self || !peer)
        return std::nullopt;
    return std::pair{*self, *peer};
}

// This search is tied to the device that sent the invitation: another device of the same inviter
// finds nothing here. Invitees are not looked at, so an invitation that everybody declined is
// still found until it is complete.
ArenetInvitation* ArenetInvitations::openOf(std::int64_t inviter, const std::string& device,
                                            const std::string& bundleID) {
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        ArenetInvitation& invitation = _invitations[*it];
        if (invitation.inviter == inviter && invitation.inviterDevice.identifier == device &&
            invitation.bundleID == bundleID && !invitation.complete)
            return &invitation;
    }
    return nullptr;
}

// Any device of the inviter may ask. An invitation whose invitees have all declined or been
// withdrawn is passed over and the search goes on to older ones, so the answer can be an earlier
// invitation that still has somebody in it.
ArenetInvitation* ArenetInvitations::openOf(std::int64_t inviter, const std::string& bundleID) {
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        ArenetInvitation& invitation = _invitations[*it];
        if (invitation.inviter != inviter || invitation.bundleID != bundleID || invitation.complete)
            continue;
        for (const ArenetInvitee& invitee : invitation.invitees)
            if (invitee.state == ArenetInviteeState::Invited || invitee.state == ArenetInviteeState::Accepted)
                return &invitation;
    }
    return nullptr;
}

// Goes from oldest to newest, unlike the single lookups, so the list is in the order the
// invitations were made. The pointers lead into the map and are to be used under the same lock.
std::vector<const ArenetInvitation*> ArenetInvitations::awaitingAnswer(std::int64_t account,
                                                                       const std::string& device) {
    std::vector<const ArenetInvitation*> found;
    for (const std::string& id : _order) {
        ArenetInvitation& invitation = _invitations[id];
        if (const ArenetInvitee* invitee = invitation.inviteeOn(account, device);
            invitee && invitee->state == ArenetInviteeState::Invited)
            found.push_back(&invitation);
    }
    return found;
}

// The newest hosted invitation of the game decides alone: if nobody accepted it the answer is 0,
// whatever older ones hold. With one player accepting on two devices and another on one, three
// invitees are accepted and the answer is 2.
int ArenetInvitations::acceptedHostedInvitees(std::int64_t inviter, const std::string& bundleID) {
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        ArenetInvitation& invitation = _invitations[*it];
        if (invitation.inviter != inviter || invitation.bundleID != bundleID || !invitation.hosted)
            continue;
        // A player counts once, whichever of the player's devices accepted.
        std::vector<std::int64_t> players;
        for (const ArenetInvitee& invitee : invitation.invitees)
            if (invitee.state == ArenetInviteeState::Accepted &&
                std::find(players.begin(), players.end(), invitee.account) == players.end())
                players.push_back(invitee.account);
        return static_cast<int>(players.size());
    }
    return 0;
}

// The result counts devices, not players or notices. Created at 1000, an invitation is left alone
// at 1119 and declined for at 1120. Devices that already answered keep their state, so a second
// pass does not count them again.
std::size_t ArenetInvitations::expireUnanswered(ArenetService& service, double now) {
    constexpr int NoAnswer = 3;
    std::size_t declined = 0;
    for (auto& [id, invitation] : _invitations) {
        if (now - invitation.created < UnansweredSeconds)
            continue;
        for (ArenetInvitee& invitee : invitation.invitees)
            if (invitee.state == ArenetInviteeState::Invited) {
                // When a player's phone and tablet both stayed silent, the first call finds the
                // other still Invited and tells nobody; the second finds them all declined and
                // sends the one notice.
                decline(service, invitation, invitee, NoAnswer);
                ++declined;
            }
    }
    return declined;
}

// The state changes in any case; what follows only settles whether the inviter hears of it.
// declinedPlayers is kept by account, so after one notice the player's other devices decline
// silently.
void ArenetInvitations::decline(ArenetService& service, ArenetInvitation& invitation, ArenetInvitee& invitee,
                                int reason) {
    constexpr int DeclinedByPlayer = 1;
    // Set before the check of every device below, which must count this device as declined as
    // well.
    invitee.state = ArenetInviteeState::Declined;
    auto& told = invitation.declinedPlayers;
    if (std::find(told.begin(), told.end(), invitee.account) != told.end())
        return;
    // Devices of other players pass the test at once. One device of this player that is still
    // Invited or has Accepted makes it false, so a timeout on the phone does not report a decline
    // while the tablet is in the match.
    bool everyDevice = std::all_of(invitation.invitees.begin(), invitation.invitees.end(), [&](const auto& each) {
        return each.account != invitee.account || each.state == ArenetInviteeState::Declined ||
               each.state == ArenetInviteeState::Withdrawn;
    });
    if (reason != DeclinedByPlayer && !everyDevice)
        return;
    told.push_back(invitee.account);
    service.push().postToDevice(invitation.inviter, invitation.inviterDevice.identifier, "LDInviteeDeclinedGameInvite",
                                SysDictionary{{"x-ld-bundle-id", invitation.bundleID},
                                              {"I", invitee.playerID},
                                              {"P", SysBase64::encode(invitee.device.pushToken)},
                                              {"y", reason}});
}

// A device that has accepted or declined can be withdrawn too. Repeating the call does nothing, so
// a device named twice gets one notice.
void ArenetInvitations::withdraw(ArenetService& service, ArenetInvitation& invitation, ArenetInvitee& invitee) {
    if (invitee.state == ArenetInviteeState::Withdrawn)
        return;
    invitee.state = ArenetInviteeState::Withdrawn;
    // Without this the game could still fetch the invite of an invitation that is already
    // withdrawn. When the device had not accepted, there is no row and the delete has no effect.
    ArenetPending::dropAcceptedInvite(service, invitee.account, invitee.device.identifier, invitation.id);
    service.push().postToDevice(invitee.account, invitee.device.identifier, "LDInviterCancelledGameInvite",
                                SysDictionary{{"invite-id", invitation.id}});
}

void ArenetInvitations::announce(ArenetService& service, const ArenetInvitation& invitation,
                                 const ArenetInvitee& invitee) {
    // An inviter whose account is not found leaves the alias empty; the notice still goes out.
    std::string alias;
    if (auto inviter = ArenetAccounts::byID(service.database(), invitation.inviter))
        alias = inviter->alias;
    service.push().postToDevice(invitee.account, invitee.device.identifier, "x-ld-invitation",
                                SysDictionary{{"invite-id", invitation.id},
                                              {"player-id", invitation.inviterPlayerID},
                                              {"alias", alias},
                                              {"message", invitation.message},
                                              {"bundle-id", invitation.bundleID},
                                              {"hosted", invitation.hosted}});
}

// Describes the match from the invitee's side: the peer fields are the inviter's. The same
// dictionary is stored for the game and pushed to the device, so both ways of receiving it agree.
SysDictionary ArenetInvitations::inviteDictionary(ArenetService& service, const ArenetInvitation& invitation,
                                                  const ArenetInvitee& invitee) {
    SysDictionary invite{{"invite-id", invitation.id},
                         {"message", invitation.message},
                         {"peer-id", invitation.inviterPlayerID},
                         {"server-based", invitation.hosted},
                         {"session-token", invitation.sessionToken},
                         {"peer-blob", invitation.inviterBlob},
                         {"peer-nat-ip", invitation.inviterNatIP},
                         {"peer-push-token", invitation.inviterDevice.pushToken},
                         {"peer-nat-type", service.probe().typeOfConnectionData(invitation.inviterBlob)},
                         {"invite-version", InviteVersion}};
    auto viewer = ArenetAccounts::byID(service.database(), invitee.account);
    auto inviter = ArenetAccounts::byID(service.database(), invitation.inviter);
    // The record is built for a viewer, so both accounts are needed; if either is not found the
    // key is left out instead of being sent empty.
    if (viewer && inviter)
        invite.emplace("originatorPlayer",
                       wireRecord(*ArenetRecords::player(service, *viewer, *inviter, ArenetPieces::Identity)));
    return invite;
}

// Rows are added, not replaced: a device may hold several accepted invites for one game, which are
// handed out one by one. If the dictionary cannot be encoded, nothing is stored.
void ArenetPending::storeAcceptedInvite(ArenetService& service, const ArenetInvitee& invitee,
                                        const ArenetInvitation& invitation, const SysDictionary& invite) {
    auto bytes = SysPropertyList::dataFromValue(SysValue(invite), SysPropertyList::Format::Binary);
    if (!bytes)
        return;
    ArenetDatabase& database = service.database();
    database.prepare("INSERT INTO accepted_invites (account, device, game, invite_id, invite) VALUES (?, ?, ?, ?, ?)")
        .with(invitee.account, invitee.device.identifier, invitation.bundleID, invitation.id)
        .bindBlob(5, bytes->data(), bytes->size())
        .run();
}

// Reading and deleting share a transaction, so a row is handed out once. The lowest id comes
// first, which gives the oldest invite. A row that cannot be decoded is deleted as well and
// answers nullopt, so it does not block those behind it.
std::optional<SysDictionary> ArenetPending::takeAcceptedInvite(ArenetService& service, std::int64_t account,
                                                               const std::string& device, const std::string& bundleID) {
    ArenetDatabase& database = service.database();
    return database.transaction([&]() -> std::optional<SysDictionary> {
        auto row = database.prepare("SELECT id, invite FROM accepted_invites WHERE account = ? AND device = ? AND "
                                    "game = ? ORDER BY id LIMIT 1");
        row.with(account, device, bundleID);
        if (!row.step())
            return std::nullopt;
        std::int64_t id = row.integer(0);
        auto invite = dictionaryFrom(row.blob(1));
        database.prepare("DELETE FROM accepted_invites WHERE id = ?").with(id).run();
        return invite;
    });
}

// Matches by invitation identifier, so other invites waiting on the same device stay.
void ArenetPending::dropAcceptedInvite(ArenetService& service, std::int64_t account, const std::string& device,
                                       const std::string& inviteID) {
    service.database()
        .prepare("DELETE FROM accepted_invites WHERE account = ? AND device = ? AND invite_id = ?")
        .with(account, device, inviteID)
        .run();
}

// There is one row for each account and game. A new choice replaces the earlier one and does not
// add to it: after {A, B} and then {C}, the game fetches only C.
void ArenetPending::storePlayersToInvite(ArenetService& service, std::int64_t account, const std::string& bundleID,
                                         const std::vector<std::string>& players) {
    SysArray list(players.begin(), players.end());
    auto bytes = SysPropertyList::dataFromValue(SysValue(SysDictionary{{"players", std::move(list)}}),
                                                SysPropertyList::Format::Binary);
    if (!bytes)
        return;
    service.database()
        .prepare("INSERT INTO players_to_invite (account, game, players) VALUES (?, ?, ?) "
                 "ON CONFLICT (account, game) DO UPDATE SET players = excluded.players")
        .with(account, bundleID)
        .bindBlob(3, bytes->data(), bytes->size())
        .run();
}

// The row is deleted whatever it held. Entries that are not strings are skipped, and a list that
// ends up empty is answered like no row at all, so a caller never gets an empty list.
std::optional<std::vector<std::string>> ArenetPending::takePlayersToInvite(ArenetService& service, std::int64_t account,
                                                                           const std::string& bundleID) {
    ArenetDatabase& database = service.database();
    return database.transaction([&]() -> std::optional<std::vector<std::string>> {
        auto row = database.prepare("SELECT players FROM players_to_invite WHERE account = ? AND game = ?");
        row.with(account, bundleID);
        if (!row.step())
            return std::nullopt;
        auto stored = dictionaryFrom(row.blob(0));
        database.prepare("DELETE FROM players_to_invite WHERE account = ? AND game = ?").with(account, bundleID).run();
        std::vector<std::string> players;
        if (stored)
            if (auto found = stored->find("players"); found != stored->end() && found->second.array())
                for (const SysValue& player : *found->second.array())
                    if (player.string())
                        players.push_back(*player.string());
        if (players.empty())
            return std::nullopt;
        return players;
    });
}

// Only reads, so posting again costs nothing from the stores. Just the oldest invite is announced,
// the same one that takeAcceptedInvite would hand out next.
void ArenetPending::repeatNotices(ArenetService& service, std::int64_t account, const std::string& device,
                                  const std::string& bundleID) {
    ArenetDatabase& database = service.database();
    auto invite = database.prepare("SELECT invite FROM accepted_invites WHERE account = ? AND device = ? AND "
                                   "game = ? ORDER BY id LIMIT 1");
    invite.with(account, device, bundleID);
    if (invite.step())
        if (auto stored = dictionaryFrom(invite.blob(0))) {
            SysDictionary notice = *stored;
            // The stored invite has no such key, because answerInvitation adds it only after
            // storing; the notice needs it put back.
            notice["x-ld-bundle-id"] = bundleID;
            service.push().postToDevice(account, device, "LDAcceptedGameInvite", notice);
        }
    auto players = database.prepare("SELECT 1 FROM players_to_invite WHERE account = ? AND game = ?");
    players.with(account, bundleID);
    if (players.step()) {
        SysDictionary notice{{"x-ld-bundle-id", bundleID}};
        service.push().postToDevice(account, device, "LDPlayersToInviteNotification", notice);
        service.push().postToDevice(account, device, "LDAcceptedTurnBasedGameEvent", notice);
    }
}

} // namespace ludora::arenet
