/*
 * Holds one status for the whole process in an atomic, so threads can read and set it without a
 * lock.
 */
#include "ludora/peer/LDBluetoothSupport.h"

#include <atomic>

namespace ludora {

namespace {

std::atomic<std::int32_t>& status() {
    // Never deleted, so it stays usable while the program's other statics are destroyed.
    static auto* value = new std::atomic<std::int32_t>(LDBluetoothStatusReady);
    return *value;
}

} // namespace

std::int32_t LDBluetoothSupport::bluetoothStatus() {
    return status().load();
}

void LDBluetoothSupport::setBluetoothStatus(std::int32_t value) {
    status().store(value);
}

} // namespace ludora
