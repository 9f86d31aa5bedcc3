#pragma once

#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDSVoiceMixer.h"
#include "ludora/peer/LDVoiceChatClient.h"

#include <map>
#include <memory>
#include <mutex>

namespace ludora {

class LDSVoiceStream;
class LDSVoiceEncoder;

/// Voice calls over a channel that the game supplies: it has no network of its own. Signalling and sound go
/// through the client, and what the other side's client delivers comes back through `receivedData` and
/// `receivedRealTimeData`. Messages:
///
///     "VC" | kind (1 invite, 2 accept, 3 deny, 4 stop, 5 sound) | call id (4, big-endian) | sequence (2) | Opus
class LDVoiceChatServiceFocus : public SysObject, public LDSVoiceMixer::Member {
public:
    /// The service of the process.
    static Ref<LDVoiceChatServiceFocus> defaultVoiceChatService();

    void setWrapperService(WeakRef<LDVoiceChatService> wrapper);
    void setClient(WeakRef<LDVoiceChatClient> client);
    Ref<LDVoiceChatClient> client() const;

    bool startVoiceChatWithParticipantID(const std::string& participantID, Ref<SysError>* error);
    void stopVoiceChatWithParticipantID(const std::string& participantID);
    bool acceptCallID(std::int64_t callID, Ref<SysError>* error);
    void denyCallID(std::int64_t callID);
    void receivedData(const SysData& data, const std::string& participantID);
    void receivedRealTimeData(const SysData& data, const std::string& participantID);

    bool isMicrophoneMuted() const;
    void setMicrophoneMuted(bool muted);
    float remoteParticipantVolume() const;
    void setRemoteParticipantVolume(float volume);
    bool isOutputMeteringEnabled() const;
    void setOutputMeteringEnabled(bool enabled);
    bool isInputMeteringEnabled() const;
    void setInputMeteringEnabled(bool enabled);
    /// Loudness of what was last played and captured, 0 to 1, while metering is on.
    float outputMeterLevel() const;
    float inputMeterLevel() const;

    void captureBlock(const std::int16_t* samples, std::size_t count) override;
    void mixBlock(std::int32_t* mix, std::size_t count) override;

    LDVoiceChatServiceFocus();
    ~LDVoiceChatServiceFocus() override;

private:
    enum class Kind : std::uint8_t { Invite = 1, Accept = 2, Deny = 3, Stop = 4, Sound = 5 };
    struct Call {
        std::string participantID;
        bool incoming = false;
        bool running = false;
        std::shared_ptr<LDSVoiceStream> stream;
        std::uint16_t sequence = 0;
    };

    void send(Kind kind, std::int32_t callID, const std::string& participantID, bool realTime = false,
              const std::vector<std::uint8_t>& sound = {});
    void onMessage(const SysData& data, const std::string& participantID);
    void callStarted(std::int32_t callID);
    void callEnded(std::int32_t callID, bool notify, Ref<SysError> error, bool notStarted);
    void later(std::function<void(LDVoiceChatClient&, const Ref<LDVoiceChatService>&)> call);
    void updateMixer();

    Ref<SysQueue> _queue;
    mutable std::mutex _lock;
    WeakRef<LDVoiceChatService> _wrapper;
    WeakRef<LDVoiceChatClient> _client;
    std::map<std::int32_t, Call> _calls;
    std::int32_t _nextCall = 1;
    bool _inMixer = false;
    bool _microphoneMuted = false;
    float _remoteVolume = 1.0f;
    bool _outputMetering = false;
    bool _inputMetering = false;
    float _outputLevel = 0;
    float _inputLevel = 0;
    std::unique_ptr<LDSVoiceEncoder> _encoder;
};

} // namespace ludora
