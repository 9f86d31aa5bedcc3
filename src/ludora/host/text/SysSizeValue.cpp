/*
 * Compares boxed sizes by value and hashes both sides; without the shift every square would hash
 * to 0.
 */
#include "ludora/host/text/SysSizeValue.h"

#include <functional>

namespace ludora {

bool SysSizeValue::isEqual(const SysObject& other) const {
    auto* value = dynamic_cast<const SysSizeValue*>(&other);
    return value && value->_size == _size;
}

std::size_t SysSizeValue::hash() const {
    return std::hash<double>()(_size.width) ^ (std::hash<double>()(_size.height) << 1);
}

} // namespace ludora
