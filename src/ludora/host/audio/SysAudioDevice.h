#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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

    // Sounds laid over the playback. They are added to what the playback source gives (voice, say),
    // and when no source plays the output runs for them alone.
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;
    /// Plays `samples` once from the start, over the playback; `owner` names the sound (a second call
    /// with the same owner starts it again).
    void playOverlay(Samples samples, const void* owner);
    void stopOverlay(const void* owner);
    bool isPlayingOverlay(const void* owner) const;

protected:
    /// Adds the next `count` samples of every sound laid over the playback; the device's thread calls it
    /// for each block it plays, after the source (if any) filled it.
    void mixOverlays(std::int16_t* samples, std::size_t count);
    bool hasOverlays() const;
    /// A sound was laid over the playback: an idle output starts.
    virtual void overlayStarted() {}

private:
    struct Overlay {
        Samples samples;
        const void* owner;
        std::size_t position;
    };
    mutable std::mutex _overlayLock;
    std::vector<Overlay> _overlays;
};

} // namespace ludora
