#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ludora {

/// Sound in and out: 48 kHz, one channel, 16-bit samples, in blocks of 20 ms.
class SysAudioDevice : public SysObject {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr std::size_t kFrameSamples = 960;

    /// Receives captured samples, on the device's thread.
    using CaptureSink = std::function<void(const std::int16_t* samples, std::size_t count)>;
    /// Fills `count` samples to play, on the device's thread.
    using PlaybackSource = std::function<void(std::int16_t* samples, std::size_t count)>;

    virtual bool startCapture(CaptureSink sink) = 0;
    virtual void stopCapture() = 0;
    virtual bool startPlayback(PlaybackSource source) = 0;
    virtual void stopPlayback() = 0;

    /// The device of the process: the machine's sound through SDL2, or an in-memory device when
    /// LUDORA_AUDIO is "memory" or the machine has no sound.
    static Ref<SysAudioDevice> shared();
    /// Replaces the device of the process (tests); takes effect for the next start.
    static void setShared(Ref<SysAudioDevice> device);
};

} // namespace ludora
