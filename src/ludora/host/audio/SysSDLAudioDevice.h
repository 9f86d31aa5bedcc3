#pragma once

#include "ludora/host/audio/SysAudioDevice.h"

#include <mutex>

namespace ludora {

/// The machine's microphone and speaker through SDL2.
class SysSDLAudioDevice : public SysAudioDevice {
public:
    /// None when SDL2 has no sound on this machine.
    static Ref<SysSDLAudioDevice> open();
    ~SysSDLAudioDevice() override;

    bool startCapture(CaptureSink sink) override;
    void stopCapture() override;
    bool startPlayback(PlaybackSource source) override;
    void stopPlayback() override;

    struct Callbacks;

protected:
    void overlayStarted() override;

private:
    bool openPlayback();

    std::mutex _lock;
    std::uint32_t _captureDevice = 0;
    std::uint32_t _playbackDevice = 0;
    CaptureSink _capture;
    PlaybackSource _playback;
};

} // namespace ludora
