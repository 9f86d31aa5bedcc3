// The sound side of LDVoiceChatServiceFocus: capture, playback, muting and meters.

#include "ludora/peer/LDVoiceChatServiceFocus.h"

#include "ludora/peer/LDSVoiceStream.h"

#include <algorithm>

namespace ludora {

// Encodes a block once and sends the same frame to each running call. The calls are copied out
// first, because send takes _lock itself and reaches into the client.
void LDVoiceChatServiceFocus::captureBlock(const std::int16_t* samples, std::size_t count) {
    std::vector<std::pair<std::int32_t, std::string>> running;
    {
        std::lock_guard guard(_lock);
        // Set before the mute check, so that muting brings the meter to 0 instead of leaving the
        // last level standing.
        _inputLevel = _inputMetering && !_microphoneMuted ? LDSVoiceLevel(samples, count) : 0;
        if (_microphoneMuted)
            return;
        for (const auto& [id, call] : _calls)
            if (call.running)
                running.emplace_back(id, call.participantID);
    }
    if (running.empty())
        return;
    std::vector<std::uint8_t> frame = _encoder->encode(samples, count);
    // Leaving here uses up no sequence numbers, since send hands them out.
    if (frame.empty())
        return;
    for (const auto& [id, participantID] : running)
        send(Kind::Sound, id, participantID, true, frame);
}

// Adds the sound of the running calls to what mix already holds. It is summed in a buffer of its
// own first, so that the meter measures this service alone. The shared pointers keep streams alive
// if their calls end meanwhile.
void LDVoiceChatServiceFocus::mixBlock(std::int32_t* mix, std::size_t count) {
    std::vector<std::shared_ptr<LDSVoiceStream>> streams;
    float volume;
    bool metering;
    {
        std::lock_guard guard(_lock);
        for (const auto& [id, call] : _calls)
            if (call.running && call.stream)
                streams.push_back(call.stream);
        volume = _remoteVolume;
        metering = _outputMetering;
    }
    std::vector<std::int32_t> own(count, 0);
    for (const auto& stream : streams)
        stream->pull(own.data(), count, volume);
    std::vector<std::int16_t> clipped(count);
    for (std::size_t i = 0; i < count; ++i) {
        mix[i] += own[i];
        // Streams together can exceed 16 bits: 30000 and 10000 make 40000, which is metered as
        // 32767 but added to mix whole.
        clipped[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(own[i], -32768, 32767));
    }
    std::lock_guard guard(_lock);
    _outputLevel = metering ? LDSVoiceLevel(clipped.data(), count) : 0;
}

bool LDVoiceChatServiceFocus::isMicrophoneMuted() const {
    std::lock_guard guard(_lock);
    return _microphoneMuted;
}

// Calls stay up while muted: nothing captured is sent, but the other side is still heard.
void LDVoiceChatServiceFocus::setMicrophoneMuted(bool muted) {
    std::lock_guard guard(_lock);
    _microphoneMuted = muted;
}

float LDVoiceChatServiceFocus::remoteParticipantVolume() const {
    std::lock_guard guard(_lock);
    return _remoteVolume;
}

// Out-of-range values go to the nearest end, so 1.5 becomes 1. The next mixed block uses the new
// volume.
void LDVoiceChatServiceFocus::setRemoteParticipantVolume(float volume) {
    std::lock_guard guard(_lock);
    _remoteVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool LDVoiceChatServiceFocus::isOutputMeteringEnabled() const {
    std::lock_guard guard(_lock);
    return _outputMetering;
}

void LDVoiceChatServiceFocus::setOutputMeteringEnabled(bool enabled) {
    std::lock_guard guard(_lock);
    _outputMetering = enabled;
}

bool LDVoiceChatServiceFocus::isInputMeteringEnabled() const {
    std::lock_guard guard(_lock);
    return _inputMetering;
}

void LDVoiceChatServiceFocus::setInputMeteringEnabled(bool enabled) {
    std::lock_guard guard(_lock);
    _inputMetering = enabled;
}

float LDVoiceChatServiceFocus::outputMeterLevel() const {
    std::lock_guard guard(_lock);
    return _outputLevel;
}

float LDVoiceChatServiceFocus::inputMeterLevel() const {
    std::lock_guard guard(_lock);
    return _inputLevel;
}

} // namespace ludora
