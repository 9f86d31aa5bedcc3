// Real-time invitations: sending them, the invitee's answer given outside the
// game and inside it, withdrawing them from devices, inviting a lost player
// back, and the pending stores that a game fetches. Every session token is
// checked against the caller: only those who take part in an invitation may
// act on it, and an invitee acts only for its own devices.

#include "ArenetDevices.h"
#include "ArenetInvitations.h"
#include "ArenetOperations.h"
#include "ArenetRecentMatches.h"
#include "ArenetService.h"

#include "ludora/host/base/SysBase64.h"

#include <algorithm>

namespace ludora::arenet {

namespace {

// Serves both as the length of a new token and as the most that is accepted from a caller. A
// shorter token passes the size check and then simply matches no invitation.
constexpr std::size_t SessionTokenBytes = 32;
constexpr std::size_t TicketBytes = 32;
constexpr std::size_t LargestAddress = 32;

// The decline reasons of "y".
constexpr int DeclinedByPlayer = 1;
// Together with DeclinedByPlayer this bounds what a device may send: 1 to 4, both included.
constexpr int LastReason = 4;

// Has three outcomes: a missing field gives empty data, a field of the wrong type or above the
// limit gives nullopt, and the rest gives the bytes. Callers that need the field, as with a
// session token, must therefore test for empty too.
std::optional<SysData> dataField(const ArenetCall& call, std::string_view name, std::size_t largest) {
    const SysValue* value = call.field(name);
    if (!value)
        return SysData();
    if (!value->data() || value->data()->size() > largest)
        return std::nullopt;
    return *value->data();
}

// A header that is absent counts as false.
bool headerFlag(const ArenetCall& call, const char* key) {
    auto found = call.header.find(key);
    return found != call.header.end() && found->second.boolValue();
}

// Absent and not a string look the same to the caller: both give empty text.
std::string headerText(const ArenetCall& call, const char* key) {
    auto found = call.header.find(key);
    return found != call.header.end() && found->second.string() ? *found->second.string() : std::string();
}

// The reference returned points into holder, which must outlive its use; that is why callers pass
// in a local of their own.
const ArenetDevice& callerDevice(ArenetCall& call, std::optional<ArenetDevice>& holder) {
    holder = ArenetDevices::note(call.service.database(), call.caller().id, call.deviceID);
    return *holder;
}

// The devices that a "peers" list of {"id", "push-token"} names within an invitation.
std::vector<ArenetInvitee*> namedDevices(ArenetCall& call, ArenetInvitation& invitation) {
    // An entry without a proper identifier and token is skipped, not refused, so the result may be
    // shorter than the list or empty. The pointers lead into invitation.invitees and hold only
    // while that vector is not changed.
    std::vector<ArenetInvitee*> named;
    const SysValue* peers = call.field("peers");
    if (!peers || !peers->array())
        return named;
    for (const SysValue& peer : *peers->array()) {
        const SysValue* id = peer["id"];
        const SysValue* token = peer["push-token"];
        if (!id || !id->string() || !token || !token->data())
            continue;
        // The player and the push token must match the same invitee, so a token belonging to
        // another player's device selects nothing.
        for (ArenetInvitee& invitee : invitation.invitees)
            if (invitee.playerID == *id->string() && invitee.device.pushToken == *token->data())
                named.push_back(&invitee);
    }
    return named;
}

// "ld-invitation-send" and "ld-target-cancel-invitation": the inviter withdraws the invitation from the named
// devices; an invitee may withdraw it only from its own.
ArenetAnswer withdrawFromNamed(ArenetCall& call) {
    auto token = dataField(call, "session-token", SessionTokenBytes);
    if (!token || token->empty())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "no session token");
    // The lock is held from the lookup to the last withdrawal, because the pointers found here
    // lead into shared invitations.
    std::lock_guard guard(call.service.database().lock());
    ArenetInvitation* invitation = call.service.invitations().byToken(*token, call.caller().id);
    if (!invitation)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "no such invitation");
    // Devices that the caller may not withdraw are passed over without an error, and the call
    // succeeds even when none is left. An invitee reaches all devices of its own account this way,
    // not just the calling one.
    for (ArenetInvitee* invitee : namedDevices(call, *invitation))
        if (invitation->inviter == call.caller().id || invitee->account == call.caller().id)
            ArenetInvitations::withdraw(call.service, *invitation, *invitee);
    return {};
}

} // namespace

// Builds the whole invitation locally, with one invitee for each device of each player, then
// stores and announces it. Players who cannot be invited do not stop the others: they are marked
// in the result and the rest go ahead.
ArenetAnswer initiateInvitation(ArenetCall& call) {
    ArenetService& service = call.service;
    std::string message = headerText(call, "message");
    auto blob = dataField(call, "self-blob", ArenetInvitations::LargestConnectionData);
    auto address = dataField(call, "self-nat-ip", LargestAddress);
    const SysValue* peers = call.field("peers");
    // The limit counts players, not devices: 16 players with two devices each pass and make 32
    // invitees.
    if (message.size() > ArenetInvitations::LongestMessage || !blob || !address || !peers || !peers->array() ||
        peers->array()->empty() || peers->array()->size() > ArenetInvitations::MostInvitees)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the invitation is malformed");
    std::lock_guard guard(service.database().lock());
    std::optional<ArenetDevice> device;
    // Tested before anything is built, so a call without a game or a device leaves no invitation
    // behind.
    if (call.bundleID.empty() || !ArenetDevices::note(service.database(), call.caller().id, call.deviceID))
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the game or device is not named");
    ArenetInvitation invitation;
    invitation.id = ArenetRandomIdentifier();
    // A new token for every invitation: the library never says when one that everybody accepted is over.
    invitation.sessionToken = ArenetRandomBytes(SessionTokenBytes);
    invitation.inviter = call.caller().id;
    invitation.inviterPlayerID = call.caller().playerID;
    invitation.inviterDevice = callerDevice(call, device);
    invitation.bundleID = call.bundleID;
    invitation.hosted = headerFlag(call, "hosted");
    invitation.message = message;
    invitation.inviterBlob = *blob;
    invitation.inviterNatIP = *address;
    // The time from which expireUnanswered measures the wait for an answer.
    invitation.created = call.now;
    SysArray results;
    bool anyFailed = false;
    for (const SysValue& peer : *peers->array()) {
        const SysValue* raw = peer["raw-id"];
        std::string playerID = raw && raw->string() ? *raw->string() : std::string();
        auto account = ArenetAccounts::byPlayerID(service.database(), playerID);
        std::vector<ArenetDevice> devices;
        // An unknown player, the caller's own account and an account with a refusal leave the list
        // empty, and so end with the same status as a player who has no device.
        if (account && account->id != call.caller().id && !account->refusal())
            devices = ArenetDevices::of(service.database(), account->id);
        if (devices.empty()) {
            anyFailed = true;
            results.emplace_back(SysDictionary{{"raw-id", playerID}, {"status", ArenetStatus::InvalidPlayer}});
            continue;
        }
        // The result has one entry for each device, not for each player. Its push token is what
        // the inviter sends back to name that device in a later withdrawal.
        for (const ArenetDevice& each : devices) {
            invitation.invitees.push_back({account->id, playerID, each, ArenetInviteeState::Invited});
            results.emplace_back(SysDictionary{{"raw-id", playerID}, {"status", 0}, {"push-token", each.pushToken}});
        }
    }
    // Stored before it is announced, so that a device can answer by the identifier it is told. The
    // local invitation has been moved from; only added may be used afterwards.
    ArenetInvitation& added = service.invitations().add(std::move(invitation));
    for (const ArenetInvitee& invitee : added.invitees)
        ArenetInvitations::announce(service, added, invitee);
    ArenetAnswer answer;
    answer.result = SysDictionary{{"rid", added.id}, {"peers", std::move(results)}};
    if (anyFailed) {
        // The players it reached are in the result beside the error.
        answer.status = ArenetStatus::Internal;
        answer.reason = "some players cannot be invited";
    }
    return answer;
}

// Only what this very device has yet to answer is listed for real-time matches, while the
// turn-based invitations added below are looked up by account alone.
ArenetAnswer getPendingInvitations(ArenetCall& call) {
    ArenetService& service = call.service;
    std::lock_guard guard(service.database().lock());
    SysArray list;
    for (const ArenetInvitation* invitation : service.invitations().awaitingAnswer(call.caller().id, call.deviceID)) {
        // The inviter's account is read anew, so the list shows its current alias, or an empty one
        // if the account is not found.
        auto inviter = ArenetAccounts::byID(service.database(), invitation->inviter);
        list.emplace_back(SysDictionary{{"invite-id", invitation->id},
                                        {"player-id", invitation->inviterPlayerID},
                                        {"alias", inviter ? inviter->alias : std::string()},
                                        {"message", invitation->message},
                                        {"bundle-id", invitation->bundleID},
                                        {"hosted", invitation->hosted}});
    }
    for (SysValue& invitation : pendingTurnInvitations(service, call.caller().id))
        list.push_back(std::move(invitation));
    ArenetAnswer answer;
    answer.result = std::move(list);
    return answer;
}

// This is the answer given outside the game. Accepting stores the invite for the game to fetch but
// does not tell the inviter; that follows in acceptInvitation, once the game has sent its
// connection data.
ArenetAnswer answerInvitation(ArenetCall& call) {
    ArenetService& service = call.service;
    auto inviteID = call.text("invite-id");
    const SysValue* accept = call.field("accept");
    const SysValue* given = call.field("reason");
    // Without a number the decline counts as the player's own, of which the inviter hears at once.
    int reason = given && given->isNumber() ? static_cast<int>(given->int64Value()) : DeclinedByPlayer;
    // The reason is checked for an acceptance too, though only a decline uses it.
    if (!inviteID || !accept || reason < DeclinedByPlayer || reason > LastReason)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the answer is malformed");
    std::lock_guard guard(service.database().lock());
    ArenetInvitation* invitation = service.invitations().byID(*inviteID);
    // An identifier unknown here may belong to a turn-based match. If that side does not know it
    // either, the call falls through to the failure below.
    if (!invitation)
        if (auto answered = answerTurnInvitation(service, call.caller().id, *inviteID, accept->boolValue()))
            return *answered;
    ArenetInvitee* invitee = invitation ? invitation->inviteeOn(call.caller().id, call.deviceID) : nullptr;
    // Each device answers once. A late tap on an invitation that has expired or was withdrawn ends
    // here, so it cannot bring it back.
    if (!invitee || invitee->state != ArenetInviteeState::Invited)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "no such invitation awaits an answer here");
    if (accept->boolValue()) {
        invitee->state = ArenetInviteeState::Accepted;
        SysDictionary invite = ArenetInvitations::inviteDictionary(service, *invitation, *invitee);
        // Stored before the push, so that the game finds the invite when the notice makes it ask.
        ArenetPending::storeAcceptedInvite(service, *invitee, *invitation, invite);
        // Added after storing: this key belongs to the notice, not to the invite that the game
        // fetches.
        invite["x-ld-bundle-id"] = invitation->bundleID;
        service.push().postToDevice(invitee->account, invitee->device.identifier, "LDAcceptedGameInvite", invite);
        return {};
    }
    ArenetInvitations::decline(service, *invitation, *invitee, reason);
    return {};
}

// The acceptance from inside the game, which brings the invitee's connection data and passes it to
// the inviter. It may be repeated: each call makes a new ticket and a new notice, while the recent
// matches are noted only on the first.
ArenetAnswer acceptInvitation(ArenetCall& call) {
    ArenetService& service = call.service;
    auto token = dataField(call, "session-token", SessionTokenBytes);
    auto blob = dataField(call, "self-blob", ArenetInvitations::LargestConnectionData);
    auto address = dataField(call, "self-nat-ip", LargestAddress);
    if (!token || token->empty() || !blob || !address)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the acceptance is malformed");
    std::lock_guard guard(service.database().lock());
    ArenetInvitation* invitation = service.invitations().byToken(*token, call.caller().id);
    ArenetInvitee* invitee = invitation ? invitation->inviteeOn(call.caller().id, call.deviceID) : nullptr;
    // Invited is allowed beside Accepted, so a game can accept without an answer given outside it
    // first. Declined and Withdrawn are final here.
    if (!invitee || (invitee->state != ArenetInviteeState::Invited && invitee->state != ArenetInviteeState::Accepted))
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the invitation was withdrawn or is unknown");
    if (!invitee->joined) {
        // The player meets the inviter and whoever joined before. Accepting again, or on another device of the
        // same player, meets nobody new.
        std::vector<std::int64_t> met{invitation->inviter};
        // Example: A invited B, on phone and tablet, and C. B joins on the phone and meets A. When
        // C joins, met is A and B. When B's tablet joins, the phone's entry sets alreadyIn and
        // nothing is noted.
        bool alreadyIn = false;
        for (const ArenetInvitee& other : invitation->invitees)
            if (other.joined) {
                met.push_back(other.account);
                alreadyIn = alreadyIn || other.account == invitee->account;
            }
        if (!alreadyIn)
            service.database().transaction([&] {
                ArenetRecentMatches::noteJoined(service.database(), invitation->bundleID, invitee->account, met,
                                                call.now);
            });
        // Set after the loop above, which would otherwise find this invitee among those who had
        // joined before and count the player as already in.
        invitee->joined = true;
    }
    invitee->state = ArenetInviteeState::Accepted;
    // The same ticket goes to both sides, to the invitee as self-ticket and to the inviter in the
    // notice.
    SysData ticket = ArenetRandomBytes(TicketBytes);
    SysDictionary notice{{"x-ld-bundle-id", invitation->bundleID},
                         {"I", invitee->playerID},
                         {"P", SysBase64::encode(invitee->device.pushToken)},
                         {"session-token", invitation->sessionToken},
                         {"rvx-ticket", ticket},
                         {"peer-blob", *blob},
                         {"peer-push-token", invitee->device.pushToken},
                         {"peer-nat-type", service.probe().typeOfConnectionData(*blob)},
                         {"peer-nat-ip", *address}};
    // Passed on as the invitee's game gave it; when it is missing or not a number, the key is left
    // out.
    if (auto version = call.header.find("invite-version"); version != call.header.end() && version->second.isNumber())
        notice.emplace("invite-version", version->second.int64Value());
    // From here on, result is what the invitee gets back and notice is what the inviter is pushed.
    SysDictionary result{{"self-ticket", ticket}};
    // Two devices whose outside ports change with the destination will need the relay: it is prepared now, the
    // invitee's side in the answer and the inviter's as a whole start push in its notice.
    if (service.probe().typeOfConnectionData(*blob) == ArenetProbe::ChangingAddressType &&
        service.probe().typeOfConnectionData(invitation->inviterBlob) == ArenetProbe::ChangingAddressType)
        if (auto grant = service.relay().allocate(invitation->sessionToken, invitee->playerID,
                                                  invitation->inviterPlayerID, call.now)) {
            // The grant is completed with where each side reaches the service, and must be before
            // it is written into the answer and the notice. If no grant was allocated, both go out
            // without relay entries and the acceptance still succeeds.
            ArenetPlaceGrant(service.relay(), *grant, call.reachedHost,
                             service.relay().reachedBy(invitation->inviter, invitation->inviterDevice.identifier));
            for (auto& [key, value] : ArenetRelayAnswer(*grant))
                result[key] = value;
            for (auto& [key, value] : ArenetRelayStartPush(*grant, invitation->sessionToken))
                notice[key] = value;
        }
    // Sent last, when the relay entries are in. It goes only to the device that sent the
    // invitation, not to the inviter's others.
    service.push().postToDevice(invitation->inviter, invitation->inviterDevice.identifier,
                                "LDInviteeAcceptedGameInvite", notice);
    ArenetAnswer answer;
    answer.result = std::move(result);
    return answer;
}

// Works on the latest open invitation that this device sent for the game. Having none is a
// success, so cancelling twice does no harm.
ArenetAnswer cancelInvitation(ArenetCall& call) {
    ArenetService& service = call.service;
    std::lock_guard guard(service.database().lock());
    ArenetInvitation* invitation = service.invitations().openOf(call.caller().id, call.deviceID, call.bundleID);
    if (!invitation)
        return {};
    // Players are named by identifier alone, so the invitation is withdrawn from all devices of
    // each, whereas withdrawFromNamed picks single devices by push token. Without a usable list
    // nobody is withdrawn, but the flag below still counts.
    if (auto players = call.texts("peers", ArenetInvitations::MostInvitees * 4))
        for (ArenetInvitee& invitee : invitation->invitees)
            if (std::find(players->begin(), players->end(), invitee.playerID) != players->end())
                ArenetInvitations::withdraw(service, *invitation, invitee);
    // A complete invitation is skipped by both openOf searches but still found by token and
    // identifier, so players in the match can go on using its session token.
    if (headerFlag(call, "cancel"))
        invitation->complete = true;
    return {};
}

ArenetAnswer sendInvitation(ArenetCall& call) {
    return withdrawFromNamed(call);
}

// Shares its code with sendInvitation; what a caller may withdraw depends on its part in the
// invitation, not on which operation it calls.
ArenetAnswer targetCancelInvitation(ArenetCall& call) {
    return withdrawFromNamed(call);
}

// Makes a new invitation for one device under the session token of an earlier one. Either side of
// the match can call it, so a former invitee may become the inviter here, with its own device and
// connection data.
ArenetAnswer reconnectInvitation(ArenetCall& call) {
    ArenetService& service = call.service;
    auto token = dataField(call, "session-token", SessionTokenBytes);
    const SysValue* peers = call.field("peers");
    const SysValue* clientData = call.field("client-data");
    // Exactly one peer is accepted; none or several leave the pointer null, which then fails the
    // check below through id and pushToken.
    const SysValue* peer = peers && peers->array() && peers->array()->size() == 1 ? &peers->array()->front() : nullptr;
    const SysValue* id = peer ? (*peer)["id"] : nullptr;
    const SysValue* pushToken = peer ? (*peer)["push-token"] : nullptr;
    const SysValue* blob = clientData ? (*clientData)["B"] : nullptr;
    const SysValue* address = clientData ? (*clientData)["A"] : nullptr;
    std::string message = headerText(call, "message");
    // Unlike in initiateInvitation, the connection data and address must be present here, not just
    // within their limits.
    if (!token || token->empty() || !id || !id->string() || !pushToken || !pushToken->data() || !blob ||
        !blob->data() || blob->data()->size() > ArenetInvitations::LargestConnectionData || !address ||
        !address->data() || address->data()->size() > LargestAddress ||
        message.size() > ArenetInvitations::LongestMessage)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the invitation is malformed");
    std::lock_guard guard(service.database().lock());
    ArenetInvitation* earlier = service.invitations().byToken(*token, call.caller().id);
    auto account = ArenetAccounts::byPlayerID(service.database(), *id->string());
    // The caller was already matched by byToken; this asks the same of the other player. Knowing a
    // token is thus not enough to bring in somebody from outside the match.
    if (!earlier || !account || account->id == call.caller().id || !earlier->involves(account->id))
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the player is not of that match");
    // The push token is looked up within that player's account, so the invitation goes to one
    // device and not to all the player has.
    auto device = ArenetDevices::byPushToken(service.database(), account->id, *pushToken->data());
    if (!device)
        return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such device of the player");
    std::optional<ArenetDevice> own;
    ArenetInvitation invitation;
    invitation.id = ArenetRandomIdentifier();
    // Keeping the token ties the new invitation to the running match. Being added last, it is also
    // the one that byToken and partiesOf read first from now on.
    invitation.sessionToken = *token;
    invitation.inviter = call.caller().id;
    invitation.inviterPlayerID = call.caller().playerID;
    invitation.inviterDevice = callerDevice(call, own);
    // Taken from the earlier invitation, not from the call, so the game cannot differ from that of
    // the match.
    invitation.bundleID = earlier->bundleID;
    invitation.message = message;
    invitation.inviterBlob = *blob->data();
    invitation.inviterNatIP = *address->data();
    invitation.created = call.now;
    invitation.invitees.push_back({account->id, *id->string(), *device, ArenetInviteeState::Invited});
    ArenetInvitation& added = service.invitations().add(std::move(invitation));
    ArenetInvitations::announce(service, added, added.invitees.front());
    return {};
}

// Finds the invitation from any of the inviter's devices. When none is open with an invitee still
// asked or accepted, the call succeeds with no result set.
ArenetAnswer getInviteSessionToken(ArenetCall& call) {
    std::lock_guard guard(call.service.database().lock());
    ArenetAnswer answer;
    if (ArenetInvitation* invitation = call.service.invitations().openOf(call.caller().id, call.bundleID))
        answer.result = invitation->sessionToken;
    return answer;
}

// Takes one invite per call. With two stored, the first call answers the older and repeats the
// notice for the newer; the second answers that one, and no invite notice follows.
ArenetAnswer getAcceptedInvite(ArenetCall& call) {
    ArenetService& service = call.service;
    std::lock_guard guard(service.database().lock());
    ArenetAnswer answer;
    if (auto invite = ArenetPending::takeAcceptedInvite(service, call.caller().id, call.deviceID, call.bundleID))
        answer.result = std::move(*invite);
    // The library fetches one for each notice: while more wait, the notice comes again.
    ArenetPending::repeatNotices(service, call.caller().id, call.deviceID, call.bundleID);
    return answer;
}

// Stores the player's choice for the named game, which comes from the bundle-id field and not from
// call.bundleID, so it can be set from outside that game.
ArenetAnswer setPlayersToInvite(ArenetCall& call) {
    ArenetService& service = call.service;
    auto bundleID = call.text("bundle-id");
    auto players = call.texts("playersToInvite", ArenetInvitations::MostInvitees + 1);
    if (!bundleID || bundleID->empty() || !players || players->empty() ||
        players->size() > ArenetInvitations::MostInvitees)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the players to invite are malformed");
    std::lock_guard guard(service.database().lock());
    // All players are checked before anything is stored: one unknown player fails the call and
    // leaves an earlier choice as it was.
    for (const std::string& player : *players)
        if (!ArenetAccounts::byPlayerID(service.database(), player))
            return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such player");
    ArenetPending::storePlayersToInvite(service, call.caller().id, *bundleID, *players);
    // The service cannot tell a real-time game from a turn-based one: both hear of the players, the matchmaker
    // through its own notice and the turn-based event handler through a turn event notice with no event queued.
    // Both look-ups read the one store.
    SysDictionary notice{{"x-ld-bundle-id", *bundleID}};
    // Goes to the account and not to one device, as the store is not tied to a device either.
    service.push().post(call.caller().id, "LDPlayersToInviteNotification", notice);
    service.push().post(call.caller().id, "LDAcceptedTurnBasedGameEvent", notice);
    return {};
}

// The list is deleted when fetched, so the first of the player's devices to ask for this game gets
// it and a later call has no result.
ArenetAnswer getPlayersToInvite(ArenetCall& call) {
    std::lock_guard guard(call.service.database().lock());
    ArenetAnswer answer;
    if (auto players = ArenetPending::takePlayersToInvite(call.service, call.caller().id, call.bundleID))
        answer.result = SysArray(players->begin(), players->end());
    return answer;
}

} // namespace ludora::arenet
