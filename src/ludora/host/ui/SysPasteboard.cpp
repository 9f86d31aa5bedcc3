/*
 * Sends reads and writes to the connected storage when both its functions are set, otherwise to a
 * string kept in the process.
 */
#include "ludora/host/ui/SysPasteboard.h"

namespace ludora {

Ref<SysPasteboard> SysPasteboard::generalPasteboard() {
    // Never deleted, so destructors that run at exit can still use it.
    static auto* pasteboard = new Ref<SysPasteboard>(make<SysPasteboard>());
    return *pasteboard;
}

std::optional<std::string> SysPasteboard::string() const {
    if (_storage.read && _storage.write)
        return _storage.read();
    return _local;
}

void SysPasteboard::setString(const std::string& text) {
    if (_storage.read && _storage.write)
        _storage.write(text);
    else
        _local = text;
}

void SysPasteboard::setStorage(Storage storage) {
    _storage = std::move(storage);
    _local.reset();
}

} // namespace ludora
