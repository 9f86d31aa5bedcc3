#pragma once

#include "ludora/multiplayer/LDTurnBasedMatch.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ludora {

/// Posted on the default centre, without object or user information, just before the event
/// handler reports a turn or an ended match; the library's match lists observe it.
inline constexpr const char* LDInternalTurnBasedGameEventNotification = "LDInternalTurnBasedGameEvent";

/// What a game implements to hear of turn-based events. Every call comes on the main queue; the
/// defaults do nothing.
class LDTurnBasedEventHandlerDelegate {
public:
    virtual ~LDTurnBasedEventHandlerDelegate() = default;
    /// The players that the user chose, outside the game, to play with.
    virtual void handleInviteFromArenet(const std::vector<std::string>& playerIDs) { (void)playerIDs; }
    /// A turn was taken in the match, or the local player joined it.
    virtual void handleTurnEventForMatch(const Ref<LDTurnBasedMatch>& match) { (void)match; }
    virtual void handleMatchEnded(const Ref<LDTurnBasedMatch>& match) { (void)match; }
};

/// The one object through which a game hears of turn-based events: it fetches the event that arenad
/// holds, loads its match and tells the delegate. Main thread.
class LDTurnBasedEventHandler : public SysObject {
public:
    static Ref<LDTurnBasedEventHandler> sharedTurnBasedEventHandler();

    /// Not owned: the handler forgets a delegate that has gone. Setting one looks for an event at once.
    void setDelegate(const std::shared_ptr<LDTurnBasedEventHandlerDelegate>& delegate);
    std::shared_ptr<LDTurnBasedEventHandlerDelegate> delegate() const;

    /// Fetches one event and handles it; nothing without a delegate.
    void lookForEvent();

private:
    void handleEvent(const std::optional<std::string>& matchID, const std::optional<std::int64_t>& command);
    void fetchPlayersToInvite();
    /// Posts the internal notice, then calls `report` with the delegate of that moment, from a later turn of the
    /// main queue.
    void reportLater(std::function<void(LDTurnBasedEventHandlerDelegate&)> report);

    mutable std::mutex _lock;
    std::weak_ptr<LDTurnBasedEventHandlerDelegate> _delegate;
};

} // namespace ludora
