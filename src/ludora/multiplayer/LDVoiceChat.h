#pragma once

#include "ludora/peer/LDVoiceChatSession.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace ludora {

class LDSession;

/// A named voice channel among the players of a match. It speaks of players; the peers of the session stay
/// inside. A game asks its match for one (`LDMatch::voiceChatWithName`), calls `start` to join and
/// `setActive(true)` to talk, and hears who speaks through the player-state handler.
class LDVoiceChat : public SysObject, public LDVoiceChatSessionDelegate {
public:
    /// Called with a player and the channel's state for it (an LDVoiceChatState), on the channel's thread.
    using PlayerStateUpdateHandler = std::function<void(const std::string& playerID, std::uint32_t state)>;

    /// A channel named `name` on a match's session, which may be absent (the channel then does nothing).
    LDVoiceChat(std::string name, Ref<LDSession> session);
    ~LDVoiceChat() override;
    void didConstruct() override;

    void start();
    void stop();
    std::string name() const;
    bool isActive() const;
    void setActive(bool active);
    float volume() const;
    void setVolume(float volume);
    /// Does nothing for a player the match's connection does not know.
    void setMuteForPlayer(bool mute, const std::string& playerID);
    /// The channel's peers as players; a peer that maps to no player is logged and left out.
    std::vector<std::string> playerIDs() const;
    PlayerStateUpdateHandler playerStateUpdateHandler() const;
    void setPlayerStateUpdateHandler(PlayerStateUpdateHandler handler);

    const Ref<LDSession>& ldSession() const { return _ldSession; }
    const Ref<LDVoiceChatSession>& ldVoiceChatSession() const { return _ldVoiceChatSession; }

    static bool isVoIPAllowed() { return true; }

    void ldVoiceChatSessionStateUpdateForPeer(const Ref<LDVoiceChatSession>& session, std::uint32_t state,
                                              const std::string& peerID) override;

private:
    std::optional<std::string> playerForPeer(const std::string& peerID) const;

    mutable std::mutex _handlerLock;
    PlayerStateUpdateHandler _playerStateUpdateHandler;
    const Ref<LDSession> _ldSession;
    const Ref<LDVoiceChatSession> _ldVoiceChatSession;
};

} // namespace ludora
