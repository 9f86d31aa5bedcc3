#include "ludora/multiplayer/LDVoiceChatService.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/multiplayer/LDTraceSwitch.h"
#include "ludora/peer/LDSessionTypes.h"
#include "ludora/peer/LDVoiceChatServiceFocus.h"

#include <atomic>
#include <mutex>

namespace ludora {

void LDVoiceChatServiceReadTraceSwitch() {
    static const bool once = [] {
        static const char* routine = "LDVoiceChatServiceReadTraceSwitch";
        static const char* key = "ld_voice_trace";
        std::optional<SysValue> value = LDTracePreference(key);
        std::string kind = value ? SysFormat("%@", *value) : std::string();
        gLDVoiceTrace = LDTraceLevelFromValue(value, [&](LDTraceSwitchProblem what) {
            SysLog::write(SysFormat(what == LDTraceSwitchProblem::UnusableType
                                        ? "<<< Voice >>> %s: Cannot use type of %s %s"
                                        : "<<< Voice >>> %s: cannot convert number %s %s",
                                    routine, key, kind));
        });
        if (gLDVoiceTrace)
            SysLog::write(
                SysFormat("<<< Voice >>> %s: %s:%s is enabled (%u)", routine, "preferences", key, gLDVoiceTrace));
        return true;
    }();
    (void)once;
}

LDVoiceChatService::LDVoiceChatService() {
    LDVoiceChatServiceReadTraceSwitch();
}

Ref<LDVoiceChatService> LDVoiceChatService::defaultVoiceChatService() {
    static std::mutex lock;
    static std::atomic<LDVoiceChatService*> made{nullptr};
    static Ref<LDVoiceChatService>* shared = nullptr;
    if (made.load(std::memory_order_acquire))
        return *shared;
    std::lock_guard guard(lock);
    if (!made.load(std::memory_order_relaxed)) {
        shared = new Ref<LDVoiceChatService>(make<LDVoiceChatService>());
        made.store(shared->get(), std::memory_order_release);
    }
    return *shared;
}

void LDVoiceChatService::setClient(WeakRef<LDVoiceChatClient> client) {
    _voiceChatService = LDVoiceChatServiceFocus::defaultVoiceChatService();
    SysLog::write(SysFormat("initWithLDVoiceChatServicePrivate  = %@", _voiceChatService));
    _voiceChatService->setWrapperService(weakSelf<LDVoiceChatService>());
    _voiceChatService->setClient(std::move(client));
}

Ref<LDVoiceChatClient> LDVoiceChatService::client() const {
    return _voiceChatService ? _voiceChatService->client() : nullptr;
}

bool LDVoiceChatService::startVoiceChatWithParticipantID(const std::string& participantID, Ref<SysError>* error) {
    SysLog::write(SysFormat("%@, and %@, startVoiceChatWithParticipantID with %@", self<LDVoiceChatService>(),
                            _voiceChatService, participantID));
    return _voiceChatService && _voiceChatService->startVoiceChatWithParticipantID(participantID, error);
}

void LDVoiceChatService::stopVoiceChatWithParticipantID(const std::string& participantID) {
    if (_voiceChatService)
        _voiceChatService->stopVoiceChatWithParticipantID(participantID);
}

bool LDVoiceChatService::acceptCallID(std::int64_t callID, Ref<SysError>* error) {
    SysLog::write(SysFormat("acceptCallID with %@", _voiceChatService));
    return _voiceChatService && _voiceChatService->acceptCallID(callID, error);
}

void LDVoiceChatService::denyCallID(std::int64_t callID) {
    if (_voiceChatService)
        _voiceChatService->denyCallID(callID);
}

void LDVoiceChatService::receivedRealTimeDataFromParticipantID(const SysData& data, const std::string& participantID) {
    if (_voiceChatService)
        _voiceChatService->receivedRealTimeData(data, participantID);
}

void LDVoiceChatService::receivedDataFromParticipantID(const SysData& data, const std::string& participantID) {
    if (_voiceChatService)
        _voiceChatService->receivedData(data, participantID);
}

void LDVoiceChatService::setMicrophoneMuted(bool muted) {
    if (_voiceChatService)
        _voiceChatService->setMicrophoneMuted(muted);
}

bool LDVoiceChatService::isMicrophoneMuted() const {
    return _voiceChatService && _voiceChatService->isMicrophoneMuted();
}

float LDVoiceChatService::remoteParticipantVolume() const {
    return _voiceChatService ? _voiceChatService->remoteParticipantVolume() : 0;
}

void LDVoiceChatService::setRemoteParticipantVolume(float volume) {
    if (_voiceChatService)
        _voiceChatService->setRemoteParticipantVolume(volume);
}

bool LDVoiceChatService::isOutputMeteringEnabled() const {
    return _voiceChatService && _voiceChatService->isOutputMeteringEnabled();
}

void LDVoiceChatService::setOutputMeteringEnabled(bool enabled) {
    if (_voiceChatService)
        _voiceChatService->setOutputMeteringEnabled(enabled);
}

bool LDVoiceChatService::isInputMeteringEnabled() const {
    return _voiceChatService && _voiceChatService->isInputMeteringEnabled();
}

void LDVoiceChatService::setInputMeteringEnabled(bool enabled) {
    if (_voiceChatService)
        _voiceChatService->setInputMeteringEnabled(enabled);
}

float LDVoiceChatService::outputMeterLevel() const {
    return _voiceChatService ? _voiceChatService->outputMeterLevel() : 0;
}

float LDVoiceChatService::inputMeterLevel() const {
    return _voiceChatService ? _voiceChatService->inputMeterLevel() : 0;
}

} // namespace ludora
