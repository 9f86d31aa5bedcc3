#include "ludora/host/device/SysDevice.h"

#include "ludora/host/device/SysDeviceFacts.h"

#include <atomic>

namespace ludora {

namespace {

std::atomic<int>& heldOrientation() {
    static auto* value = new std::atomic<int>(static_cast<int>(SysDeviceOrientation::portrait));
    return *value;
}

} // namespace

SysDeviceOrientation SysDevice::orientation() {
    return static_cast<SysDeviceOrientation>(heldOrientation().load());
}

void SysDevice::setOrientation(SysDeviceOrientation orientation) {
    heldOrientation() = static_cast<int>(orientation);
}

std::string SysDevice::localizedModel() {
    return SysDeviceFacts::current().localizedModel();
}

} // namespace ludora
