#pragma once

#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDSVoiceMixer.h"
#include "ludora/peer/LDSessionInternal.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace ludora {

class LDVoiceChatSession;
class LDSVoiceStream;
class LDSVoiceEncoder;

/// Hears how each peer of a voice channel is doing (an LDVoiceChatState), on the channel's own thread.
class LDVoiceChatSessionDelegate {
public:
    virtual ~LDVoiceChatSessionDelegate() = default;
    virtual void ldVoiceChatSessionStateUpdateForPeer(const Ref<LDVoiceChatSession>& session, std::uint32_t state,
                                                      const std::string& peerID) {}
};

/// A named voice channel over a session's links. Its frames travel on a channel of their own and never reach the
/// session's data handler. Several channels may share a session, also under one name. The active channel is the
/// one that the microphone feeds; every started channel plays what its peers send.
class LDVoiceChatSession : public SysObject, public LDSVoiceReceiver, public LDSVoiceMixer::Member {
public:
    /// A channel on `session`, which may be absent (the channel then does nothing).
    LDVoiceChatSession(Ref<LDSessionInternal> session, std::string sessionName);
    ~LDVoiceChatSession() override;

    void setDelegate(WeakRef<LDVoiceChatSessionDelegate> delegate);
    void startSession();
    void stopSession();
    const std::string& sessionName() const { return _name; }
    bool isActiveSession() const;
    void setActiveSession(bool active);
    float sessionVolume() const;
    void setSessionVolume(float volume);
    void setMuteForPeer(bool mute, const std::string& peerID);
    /// The session's connected peers.
    std::vector<std::string> peerList() const;

    // From the session and the mixer.
    void receiveVoiceFrame(const std::string& channel, const std::string& peerID, std::uint16_t sequence,
                           const std::uint8_t* frame, std::size_t length) override;
    void voicePeerDidChangeState(const std::string& peerID, bool connected) override;
    void captureBlock(const std::int16_t* samples, std::size_t count) override;
    void mixBlock(std::int32_t* mix, std::size_t count) override;

private:
    void report(const std::string& peerID, std::uint32_t state);

    Ref<LDSessionInternal> _session;
    std::string _name;
    Ref<SysQueue> _queue;
    mutable std::mutex _lock;
    WeakRef<LDVoiceChatSessionDelegate> _delegate;
    bool _started = false;
    bool _active = false;
    float _volume = 1.0f;
    std::set<std::string> _muted;
    std::map<std::string, std::shared_ptr<LDSVoiceStream>> _streams;
    std::map<std::string, int> _quietBlocks;
    std::map<std::string, std::uint32_t> _states;
    std::unique_ptr<LDSVoiceEncoder> _encoder;
    std::uint16_t _sequence = 0;
};

} // namespace ludora
