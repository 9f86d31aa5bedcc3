#pragma once

#include "ludora/host/audio/SysAudioDevice.h"
#include "ludora/host/base/SysURL.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ludora {

/// A short sound read whole from a file (AIFF, WAVE, Ogg and the other formats that the host's sound
/// library reads), played over whatever the process's audio output plays: voice chat goes on beneath it,
/// and with nothing else playing the output runs for the sound alone.
class SysAudioPlayer : public SysObject {
public:
    /// None when the URL is no file URL or the file cannot be read as sound.
    static Ref<SysAudioPlayer> playerWithContentsOfURL(const SysURL& url);
    /// A sound of samples at the device's rate, one channel.
    explicit SysAudioPlayer(std::vector<std::int16_t> samples);
    ~SysAudioPlayer() override;

    /// The sound as the output plays it: the device's rate, one channel.
    const std::vector<std::int16_t>& samples() const { return *_samples; }
    /// Seconds.
    double duration() const;
    /// Starts the sound from its beginning, also while it plays. False when there is nothing to play.
    bool play();
    void stop();
    bool isPlaying() const;

    /// The samples of a sound file at the device's rate, one channel; none when it cannot be read.
    static std::optional<std::vector<std::int16_t>> readSoundFile(const std::filesystem::path& path);

private:
    SysAudioDevice::Samples _samples;
    /// The device the sound was last handed to.
    Ref<SysAudioDevice> _device;
};

} // namespace ludora
