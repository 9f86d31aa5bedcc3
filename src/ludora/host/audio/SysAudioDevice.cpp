#include "ludora/host/audio/SysAudioDevice.h"

#include "ludora/host/audio/SysMemoryAudioDevice.h"
#include "ludora/host/audio/SysSDLAudioDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ludora {

namespace {

struct Shared {
    std::mutex lock;
    Ref<SysAudioDevice> device;
};

Shared& shared() {
    static auto* state = new Shared;
    return *state;
}

} // namespace

Ref<SysAudioDevice> SysAudioDevice::shared() {
    std::lock_guard guard(ludora::shared().lock);
    Ref<SysAudioDevice>& device = ludora::shared().device;
    if (!device) {
        const char* choice = std::getenv("LUDORA_AUDIO");
        if (!choice || std::strcmp(choice, "memory") != 0)
            device = SysSDLAudioDevice::open();
        if (!device)
            device = make<SysMemoryAudioDevice>();
    }
    return device;
}

void SysAudioDevice::setShared(Ref<SysAudioDevice> device) {
    std::lock_guard guard(ludora::shared().lock);
    ludora::shared().device = std::move(device);
}

void SysAudioDevice::playOverlay(Samples samples, const void* owner) {
    if (!samples || samples->empty())
        return;
    {
        std::lock_guard guard(_overlayLock);
        std::erase_if(_overlays, [owner](const Overlay& overlay) { return overlay.owner == owner; });
        _overlays.push_back(Overlay{std::move(samples), owner, 0});
    }
    overlayStarted();
}

void SysAudioDevice::stopOverlay(const void* owner) {
    std::lock_guard guard(_overlayLock);
    std::erase_if(_overlays, [owner](const Overlay& overlay) { return overlay.owner == owner; });
}

bool SysAudioDevice::isPlayingOverlay(const void* owner) const {
    std::lock_guard guard(_overlayLock);
    return std::any_of(_overlays.begin(), _overlays.end(),
                       [owner](const Overlay& overlay) { return overlay.owner == owner; });
}

bool SysAudioDevice::hasOverlays() const {
    std::lock_guard guard(_overlayLock);
    return !_overlays.empty();
}

void SysAudioDevice::mixOverlays(std::int16_t* samples, std::size_t count) {
    std::lock_guard guard(_overlayLock);
    for (Overlay& overlay : _overlays) {
        std::size_t take = std::min(count, overlay.samples->size() - overlay.position);
        for (std::size_t i = 0; i < take; ++i)
            samples[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(
                std::int32_t(samples[i]) + (*overlay.samples)[overlay.position + i], -32768, 32767));
        overlay.position += take;
    }
    std::erase_if(_overlays, [](const Overlay& overlay) { return overlay.position >= overlay.samples->size(); });
}

} // namespace ludora
