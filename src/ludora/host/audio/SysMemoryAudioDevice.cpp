#include "ludora/host/audio/SysMemoryAudioDevice.h"

#include <chrono>

namespace ludora {

SysMemoryAudioDevice::SysMemoryAudioDevice()
    : _thread([this] { playLoop(); }) {}

SysMemoryAudioDevice::~SysMemoryAudioDevice() {
    {
        std::lock_guard guard(_lock);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

bool SysMemoryAudioDevice::startCapture(CaptureSink sink) {
    std::lock_guard guard(_lock);
    _capture = std::move(sink);
    return true;
}

void SysMemoryAudioDevice::stopCapture() {
    std::lock_guard guard(_lock);
    _capture = nullptr;
}

bool SysMemoryAudioDevice::startPlayback(PlaybackSource source) {
    {
        std::lock_guard guard(_lock);
        _playback = std::move(source);
    }
    _changed.notify_all();
    return true;
}

void SysMemoryAudioDevice::stopPlayback() {
    std::lock_guard guard(_lock);
    _playback = nullptr;
}

void SysMemoryAudioDevice::overlayStarted() {
    { std::lock_guard guard(_lock); }
    _changed.notify_all();
}

bool SysMemoryAudioDevice::feedCapture(const std::vector<std::int16_t>& samples) {
    CaptureSink sink;
    {
        std::lock_guard guard(_lock);
        sink = _capture;
    }
    if (!sink)
        return false;
    for (std::size_t at = 0; at + kFrameSamples <= samples.size(); at += kFrameSamples)
        sink(samples.data() + at, kFrameSamples);
    return true;
}

std::vector<std::int16_t> SysMemoryAudioDevice::takePlayed() {
    std::lock_guard guard(_lock);
    std::vector<std::int16_t> played;
    played.swap(_played);
    return played;
}

void SysMemoryAudioDevice::playLoop() {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    std::vector<std::int16_t> block(kFrameSamples);
    std::unique_lock guard(_lock);
    for (;;) {
        _changed.wait(guard, [&] { return _stopping || _playback || hasOverlays(); });
        if (_stopping)
            return;
        if (_changed.wait_until(guard, next, [&] { return _stopping; }))
            return;
        next = std::max(next + std::chrono::milliseconds(20), clock::now() - std::chrono::milliseconds(100));
        PlaybackSource source = _playback;
        if (!source && !hasOverlays())
            continue;
        guard.unlock();
        std::fill(block.begin(), block.end(), 0);
        if (source)
            source(block.data(), block.size());
        mixOverlays(block.data(), block.size());
        guard.lock();
        _played.insert(_played.end(), block.begin(), block.end());
        if (_played.size() > kKeptSamples)
            _played.erase(_played.begin(),
                          _played.begin() + static_cast<std::ptrdiff_t>(_played.size() - kKeptSamples));
    }
}

} // namespace ludora
