/*
 * Finds keys by a linear scan of a vector, which keeps writing order; encoding a key again
 * replaces its value in place.
 */
#include "ludora/host/base/SysCoding.h"

namespace ludora {

void SysCoder::encodeObject(std::string_view key, const SysValue& value) {
    for (auto& entry : _entries)
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    _entries.emplace_back(std::string(key), value);
}

// The pointer may dangle once another key is added.
const SysValue* SysCoder::decodeObject(std::string_view key) const {
    for (const auto& entry : _entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

} // namespace ludora
