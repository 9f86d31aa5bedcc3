#include "ludora/host/audio/SysAudioDevice.h"

#include "ludora/host/audio/SysMemoryAudioDevice.h"
#include "ludora/host/audio/SysSDLAudioDevice.h"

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

} // namespace ludora
