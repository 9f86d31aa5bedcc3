#pragma once

#include "ludora/host/audio/SysAudioDevice.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace ludora {

/// A sound device without sound: what is fed to it is captured at once, and what it plays is kept. Playback
/// pulls a block every 20 ms of real time while a source or a laid-over sound runs, and its thread sleeps
/// while none does.
class SysMemoryAudioDevice : public SysAudioDevice {
public:
    /// Keeps at most this many played samples (ten seconds); older ones go.
    static constexpr std::size_t kKeptSamples = 10 * kSampleRate;

    SysMemoryAudioDevice();
    ~SysMemoryAudioDevice() override;

    bool startCapture(CaptureSink sink) override;
    void stopCapture() override;
    bool startPlayback(PlaybackSource source) override;
    void stopPlayback() override;

    /// Hands samples to the capture sink in blocks of 20 ms, on the calling thread. False when nobody captures.
    bool feedCapture(const std::vector<std::int16_t>& samples);
    /// The samples played since the last call.
    std::vector<std::int16_t> takePlayed();

protected:
    void overlayStarted() override;

private:
    void playLoop();

    std::mutex _lock;
    std::condition_variable _changed;
    CaptureSink _capture;
    PlaybackSource _playback;
    std::vector<std::int16_t> _played;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace ludora
