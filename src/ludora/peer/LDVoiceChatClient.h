#pragma once

#include "ludora/host/base/SysError.h"

#include <cstdint>
#include <string>

namespace ludora {

/// The library's public voice-chat service that callbacks name; the peer library only hands it back.
class LDVoiceChatService;

/// Inline constexpr copy of the library's `LDVoiceChatServiceErrorDomain`, for the peer library's own errors.
inline constexpr const char* LDSVoiceChatServiceErrorDomain = "LDVoiceChatServiceErrorDomain";

/// The codes of LDSVoiceChatServiceErrorDomain.
enum LDVoiceChatServiceErrorCode : std::int32_t {
    LDVoiceChatServiceNoClientError = 32000,
    LDVoiceChatServiceInvalidParameterError = 32001,
    LDVoiceChatServiceCallInProgressError = 32002,
    LDVoiceChatServiceCallDeclinedError = 32003,
    LDVoiceChatServiceUnknownCallError = 32004,
    LDVoiceChatServiceCallEndedError = 32005,
};

/// What a game supplies to carry a voice call over a channel of its own. The service calls it on its own threads.
class LDVoiceChatClient {
public:
    virtual ~LDVoiceChatClient() = default;
    /// The local participant, as the other side names it.
    virtual std::string voiceChatServiceLocalParticipantID(const Ref<LDVoiceChatService>& service) = 0;
    /// Carries signalling data, reliably and in order, to `participantID`, whose side hands it to `receivedData`.
    virtual void voiceChatServiceSendDataToParticipantID(const Ref<LDVoiceChatService>& service, const SysData& data,
                                                         const std::string& participantID) = 0;
    /// Carries sound, where loss is better than delay; false (the default) sends it as signalling data instead.
    virtual bool voiceChatServiceSendRealTimeDataToParticipantID(const Ref<LDVoiceChatService>& service,
                                                                 const SysData& data,
                                                                 const std::string& participantID) {
        return false;
    }
    virtual void voiceChatServiceDidReceiveInvitationFromParticipantIDCallID(const Ref<LDVoiceChatService>& service,
                                                                             const std::string& participantID,
                                                                             std::int64_t callID) {}
    virtual void voiceChatServiceDidStartWithParticipantID(const Ref<LDVoiceChatService>& service,
                                                           const std::string& participantID) {}
    virtual void voiceChatServiceDidNotStartWithParticipantIDError(const Ref<LDVoiceChatService>& service,
                                                                   const std::string& participantID,
                                                                   const Ref<SysError>& error) {}
    virtual void voiceChatServiceDidStopWithParticipantIDError(const Ref<LDVoiceChatService>& service,
                                                               const std::string& participantID,
                                                               const Ref<SysError>& error) {}
};

} // namespace ludora
