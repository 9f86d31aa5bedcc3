/*
 * Pulls turn-based events from arenad one at a time and passes them to the game's delegate on the
 * main queue. A look starts when a delegate is set or when the multiplayer link signals a notice.
 * An event that names a match leads to loading that match and reporting by kind; one without a
 * match leads to fetching the players to invite. Those player lists and accepted invites look
 * again once handled, while turns and endings wait for the next trigger.
 */
#include "ludora/multiplayer/LDTurnBasedEventHandler.h"

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/multiplayer/requests/LDGetAcceptedTurnBasedEventDataRequest.h"
#include "ludora/players/LDMultiplayerLink.h"

namespace ludora {

namespace {

/// The kinds of event that arenad hands out.
enum class TurnEvent : std::int64_t {
    AcceptedInvite = 80, // the user accepted outside the game: accept on the player's behalf
    Turn = 81,
    Ended = 82,
    Changed = 85, // reported as a turn
};

/// The players that the user chose outside the game; the result is an array of identifiers.
class PlayersToInviteRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-get-players-to-invite"; }
};

// Nullopt means that there was no usable answer, while an empty array gives an empty list, which
// still counts as an answer. Items that are not strings are skipped.
std::optional<std::vector<std::string>> playerIdentifiersIn(const Ref<LDResponse>& response) {
    if (!response || response->error)
        return std::nullopt;
    const SysArray* items = response->result.array();
    if (!items)
        return std::nullopt;
    std::vector<std::string> identifiers;
    for (const SysValue& item : *items)
        if (const std::string* text = item.string())
            identifiers.push_back(*text);
    return identifiers;
}

} // namespace

Ref<LDTurnBasedEventHandler> LDTurnBasedEventHandler::sharedTurnBasedEventHandler() {
    // The Ref is allocated on the heap and never deleted, so the handler is not destroyed during
    // static destruction while callbacks may still arrive.
    static auto* shared = [] {
        auto* handler = new Ref<LDTurnBasedEventHandler>(make<LDTurnBasedEventHandler>());
        // The local player's notices of arenad reach the handler from now on.
        auto link = LDMultiplayerLink::current();
        // Changes one callback in a copy of the current link and installs the copy, so whatever
        // else the link holds is kept. The lambda asks for the shared handler when it runs, by
        // which time this initializer must have finished.
        link.lookForEvent = [] {
            sharedTurnBasedEventHandler()->lookForEvent();
        };
        LDMultiplayerLink::setCurrent(std::move(link));
        return handler;
    }();
    return *shared;
}

void LDTurnBasedEventHandler::setDelegate(const std::shared_ptr<LDTurnBasedEventHandlerDelegate>& delegate) {
    {
        // The lock must be released before lookForEvent, which takes the same non-recursive mutex
        // through delegate().
        std::lock_guard guard(_lock);
        _delegate = delegate;
    }
    lookForEvent();
}

// Returns a strong reference, so a delegate obtained here stays alive for the duration of the
// caller's use even if the game lets go of it meanwhile.
std::shared_ptr<LDTurnBasedEventHandlerDelegate> LDTurnBasedEventHandler::delegate() const {
    std::lock_guard guard(_lock);
    return _delegate.lock();
}

// Without a delegate no request is sent, so the event is not fetched only to find nobody to report
// it to.
void LDTurnBasedEventHandler::lookForEvent() {
    if (!delegate())
        return;
    auto request = make<LDGetAcceptedTurnBasedEventDataRequest>();
    auto me = self<LDTurnBasedEventHandler>();
    // The request holds this block, so the block keeps only a weak pointer to it; a strong one
    // would form a cycle. The answer is read from the request's own matchID and command, not from
    // the response argument.
    request->setCompletionBlock([me, weak = std::weak_ptr(request)](const Ref<LDResponse>&) {
        auto request = weak.lock();
        if (request)
            me->handleEvent(request->matchID, request->command);
    });
    request->send();
}

void LDTurnBasedEventHandler::handleEvent(const std::optional<std::string>& matchID,
                                          const std::optional<std::int64_t>& command) {
    // An answer that left matchID unset comes here whatever its command was.
    if (!matchID)
        return fetchPlayersToInvite();
    auto me = self<LDTurnBasedEventHandler>();
    // A missing command becomes 0, which matches no kind, so the match is loaded and then nothing
    // is reported. Unlisted numbers end the same way in the default case.
    auto kind = static_cast<TurnEvent>(command.value_or(0));
    LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(
        matchID, [me, kind](const Ref<LDTurnBasedMatch>& match, const Ref<SysError>& error) {
            if (error || !match)
                return;
            switch (kind) {
            case TurnEvent::AcceptedInvite:
                // Reports the match that the acceptance returned, not the one loaded above. The
                // next look happens even when accepting failed, so one bad invite does not hold up
                // later events.
                match->acceptInviteWithCompletionHandler(
                    [me](const Ref<LDTurnBasedMatch>& accepted, const Ref<SysError>& acceptError) {
                        if (!acceptError && accepted)
                            me->reportLater([accepted](auto& delegate) { delegate.handleTurnEventForMatch(accepted); });
                        me->lookForEvent();
                    });
                break;
            case TurnEvent::Turn:
            case TurnEvent::Changed:
                me->reportLater([match](auto& delegate) { delegate.handleTurnEventForMatch(match); });
                break;
            case TurnEvent::Ended:
                me->reportLater([match](auto& delegate) { delegate.handleMatchEnded(match); });
                break;
            default:
                break;
            }
        });
}

void LDTurnBasedEventHandler::fetchPlayersToInvite() {
    auto request = make<PlayersToInviteRequest>();
    auto me = self<LDTurnBasedEventHandler>();
    request->setCompletionBlock([me](const Ref<LDResponse>& response) {
        auto players = playerIdentifiersIn(response);
        // Returning here, before the next look, is what ends the cycle of looking and fetching
        // when the answer is an error or holds no list.
        if (!players)
            return;
        // The delegate is looked up when the block runs, so a change made in between is respected.
        // Unlike reportLater, this path posts no internal notice.
        SysQueue::main()->async([me, players] {
            if (auto delegate = me->delegate())
                delegate->handleInviteFromArenet(*players);
        });
        me->lookForEvent();
    });
    request->send();
}

void LDTurnBasedEventHandler::reportLater(std::function<void(LDTurnBasedEventHandlerDelegate&)> report) {
    auto me = self<LDTurnBasedEventHandler>();
    SysQueue::main()->async([me, report = std::move(report)] {
        // Posted before the delegate is called and even when there is none, so observers in the
        // library hear of the event either way.
        SysNotificationCenter::defaultCenter().post(LDInternalTurnBasedGameEventNotification, nullptr);
        if (auto delegate = me->delegate())
            report(*delegate);
    });
}

} // namespace ludora
