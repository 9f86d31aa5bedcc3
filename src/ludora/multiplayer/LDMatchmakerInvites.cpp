// The shared matchmaker, and the look-up of invitations that the user accepted outside the game.

#include "ludora/core/LDLog.h"
#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/multiplayer/requests/LDGetAcceptedGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDGetPlayersToInviteDataRequest.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDMultiplayerLink.h"

#include <mutex>

namespace ludora {

namespace {

/// Lets the local player reach the matchmaker and the invites it hands out.
void registerWithLocalPlayer() {
    // Starts from the current link and sets four members, so whatever else it holds is kept.
    LDMultiplayerLink link = LDMultiplayerLink::current();
    // Fetches the matchmaker only when called. Asking for it while this function runs would
    // re-enter the call_once that is running it.
    link.lookForInvite = [] {
        LDMatchmaker::sharedMatchmaker()->lookForInvite();
    };
    link.inviteIDOf = [](const Ref<LDInvite>& invite) {
        return invite ? invite->inviteID() : std::nullopt;
    };
    link.inviterOf = [](const Ref<LDInvite>& invite) {
        return invite ? invite->inviter() : std::nullopt;
    };
    link.markCancelled = [](const Ref<LDInvite>& invite) {
        if (invite)
            invite->setCancelled(true);
    };
    LDMultiplayerLink::setCurrent(std::move(link));
}

using PlainInviteHandler = void (*)(const Ref<LDInvite>&, const LDMatchmaker::PlayerIDs&);

// std::function cannot be compared in general, so only two empty handlers or two equal plain
// function pointers count as the same. A lambda stored as such never matches, not even itself set
// twice, and is treated as a new handler.
bool isSameHandler(const LDMatchmaker::InviteHandler& a, const LDMatchmaker::InviteHandler& b) {
    if (!a || !b)
        return !a && !b;
    const auto* first = a.target<PlainInviteHandler>();
    const auto* second = b.target<PlainInviteHandler>();
    return first && second && *first == *second;
}

// None when the result is no array; items that are not strings are skipped, so the list may come
// out empty.
std::optional<std::vector<std::string>> identifiersIn(const SysValue& result) {
    const SysArray* items = result.array();
    if (!items)
        return std::nullopt;
    std::vector<std::string> identifiers;
    for (const auto& item : *items)
        if (item.string())
            identifiers.push_back(*item.string());
    return identifiers;
}

} // namespace

Ref<LDMatchmaker> LDMatchmaker::sharedMatchmaker() {
    static std::once_flag once;
    static Ref<LDMatchmaker>* shared = nullptr;
    std::call_once(once, [] {
        // The reference lives on the heap and is not freed, so the matchmaker outlasts the
        // destruction of statics at exit.
        shared = new Ref<LDMatchmaker>(make<LDMatchmaker>());
        registerWithLocalPlayer();
    });
    return *shared;
}

void LDMatchmaker::setInviteHandler(InviteHandler handler) {
    if (isSameHandler(_inviteHandler, handler))
        return;
    // Stored before the look-up, which returns at once while no handler is held; setting an empty
    // handler therefore starts nothing.
    _inviteHandler = std::move(handler);
    lookForInvite();
}

void LDMatchmaker::lookForInvite() {
    // The handler and the look-up flag have no lock, so they are touched on the main thread only.
    // The strong reference keeps the matchmaker alive until the queued call runs.
    if (!SysQueue::isMainThread()) {
        auto me = self<LDMatchmaker>();
        SysQueue::main()->async([me] { me->lookForInvite(); });
        return;
    }
    if (!_inviteHandler || !LDLocalPlayer::localPlayer()->isAuthenticated() || _lookingForInvite)
        return;
    _lookingForInvite = true;
    auto me = self<LDMatchmaker>();
    auto request = make<LDGetAcceptedGameInviteDataRequest>();
    request->setCompletionBlock([me](const Ref<LDResponse>& response) {
        LD_LOG(LDLogBitMatch, "LDGetAcceptedGameInviteDataRequest result: %@",
               LDDescriptionHidingSecrets(response->result));
        // An empty answer makes an invite without identifier, which is refused with its log line.
        const SysDictionary* dictionary = response->result.dictionary();
        Ref<LDInvite> invite = LDInvite::inviteWithDictionary(dictionary ? *dictionary : SysDictionary{});
        // The response's error is not tested apart: with no dictionary it ends up here too. The
        // flag stays set, so both requests count as one look-up.
        if (!invite)
            return me->lookForPlayersToInvite();
        auto localPlayer = LDLocalPlayer::localPlayer();
        // Stored before the notice is posted, so that an observer can read the invite from the
        // local player. The matchmaker observes this notice itself once a search has started, and
        // cancels the running search on it.
        localPlayer->setAcceptedInvite(invite);
        SysNotificationCenter::defaultCenter().post(LDAcceptedGameInviteNotification, localPlayer);
        // Queued rather than called, so the handler runs after the flag below is cleared and a
        // look-up it starts is not dropped.
        SysQueue::main()->async([me, invite] { me->callInviteHandler(invite, std::nullopt); });
        me->_lookingForInvite = false;
    });
    request->send();
}

void LDMatchmaker::lookForPlayersToInvite() {
    auto me = self<LDMatchmaker>();
    auto request = make<LDGetPlayersToInviteDataRequest>();
    request->setCompletionBlock([me](const Ref<LDResponse>& response) {
        // Cleared before the tests, so that an error or an empty list cannot block later look-ups.
        // In both cases the invite handler is not called and no notice is posted.
        me->_lookingForInvite = false;
        if (response->error)
            return;
        auto identifiers = identifiersIn(response->result);
        if (!identifiers || identifiers->empty())
            return;
        SysNotificationCenter::defaultCenter().post(LDPlayersToInviteNotification, LDLocalPlayer::localPlayer());
        SysQueue::main()->async([me, identifiers] { me->callInviteHandler(nullptr, identifiers); });
    });
    request->send();
}

void LDMatchmaker::callInviteHandler(const Ref<LDInvite>& invite, const PlayerIDs& playersToInvite) {
    // The handler held now: the game may have replaced or removed it since the look-up began.
    InviteHandler handler = _inviteHandler;
    if (handler)
        handler(invite, playersToInvite);
}

} // namespace ludora
