#include "ludora/host/audio/SysAudioPlayer.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace ludora {

Ref<SysAudioPlayer> SysAudioPlayer::playerWithContentsOfURL(const SysURL& url) {
    std::optional<std::filesystem::path> path = url.filePath();
    if (!path)
        return nullptr;
    std::optional<std::vector<std::int16_t>> samples = readSoundFile(*path);
    if (!samples)
        return nullptr;
    return make<SysAudioPlayer>(std::move(*samples));
}

SysAudioPlayer::SysAudioPlayer(std::vector<std::int16_t> samples)
    : _samples(std::make_shared<const std::vector<std::int16_t>>(std::move(samples))) {}

SysAudioPlayer::~SysAudioPlayer() {
    if (_device)
        _device->stopOverlay(this);
}

double SysAudioPlayer::duration() const {
    return static_cast<double>(_samples->size()) / SysAudioDevice::kSampleRate;
}

bool SysAudioPlayer::play() {
    if (_samples->empty())
        return false;
    Ref<SysAudioDevice> device = SysAudioDevice::shared();
    if (_device && _device != device)
        _device->stopOverlay(this);
    _device = device;
    _device->playOverlay(_samples, this);
    return true;
}

void SysAudioPlayer::stop() {
    if (_device)
        _device->stopOverlay(this);
}

bool SysAudioPlayer::isPlaying() const {
    return _device && _device->isPlayingOverlay(this);
}

std::optional<std::vector<std::int16_t>> SysAudioPlayer::readSoundFile(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return std::nullopt;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        return std::nullopt;
    }
    // A sound for a notice is short: longer files are cut at a minute.
    sf_count_t frames = std::min<sf_count_t>(info.frames, sf_count_t(info.samplerate) * 60);
    std::vector<float> interleaved(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels));
    sf_count_t read = sf_readf_float(file, interleaved.data(), frames);
    sf_close(file);
    if (read <= 0)
        return std::nullopt;
    // Down to one channel, the mean of all.
    std::vector<float> mono(static_cast<std::size_t>(read));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += interleaved[i * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(c)];
        mono[i] = sum / static_cast<float>(info.channels);
    }
    // To the device's rate, by linear interpolation.
    double step = static_cast<double>(info.samplerate) / SysAudioDevice::kSampleRate;
    auto count = static_cast<std::size_t>(std::floor(static_cast<double>(mono.size() - 1) / step)) + 1;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        double at = static_cast<double>(i) * step;
        auto left = static_cast<std::size_t>(at);
        std::size_t right = std::min(left + 1, mono.size() - 1);
        double fraction = at - static_cast<double>(left);
        double value = mono[left] * (1 - fraction) + mono[right] * fraction;
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
    }
    return samples;
}

} // namespace ludora
