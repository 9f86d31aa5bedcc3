#pragma once

#include "ludora/peer/LDVoiceChatClient.h"

#include <cstdint>
#include <string>

namespace ludora {

class LDVoiceChatServiceFocus;

/// Voice calls over a channel that the game chooses: the game's client carries the service's data to the other
/// side and hands back what arrives. One object serves the process. Until a client is set every operation does
/// nothing and answers false or 0; the peer library calls the client on its own threads.
class LDVoiceChatService : public SysObject {
public:
    /// The one service object; the same from every thread.
    static Ref<LDVoiceChatService> defaultVoiceChatService();
    static bool isVoIPAllowed() { return true; }

    void setClient(WeakRef<LDVoiceChatClient> client);
    Ref<LDVoiceChatClient> client() const;
    bool startVoiceChatWithParticipantID(const std::string& participantID, Ref<SysError>* error);
    void stopVoiceChatWithParticipantID(const std::string& participantID);
    bool acceptCallID(std::int64_t callID, Ref<SysError>* error);
    void denyCallID(std::int64_t callID);
    void receivedRealTimeDataFromParticipantID(const SysData& data, const std::string& participantID);
    void receivedDataFromParticipantID(const SysData& data, const std::string& participantID);
    void setMicrophoneMuted(bool muted);
    bool isMicrophoneMuted() const;
    float remoteParticipantVolume() const;
    void setRemoteParticipantVolume(float volume);
    bool isOutputMeteringEnabled() const;
    void setOutputMeteringEnabled(bool enabled);
    bool isInputMeteringEnabled() const;
    void setInputMeteringEnabled(bool enabled);
    float outputMeterLevel() const;
    float inputMeterLevel() const;

    /// The peer library's service, once a client has been set.
    const Ref<LDVoiceChatServiceFocus>& voiceChatService() const { return _voiceChatService; }

    LDVoiceChatService();

private:
    Ref<LDVoiceChatServiceFocus> _voiceChatService;
};

/// Reads "ld_voice_trace" into gLDVoiceTrace, once per process; the first service object does it.
void LDVoiceChatServiceReadTraceSwitch();

} // namespace ludora
