/*
 * Compares and hashes a wrapped rectangle by value.
 */
#include "ludora/host/ui/SysRectValue.h"

#include <functional>

namespace ludora {

bool SysRectValue::isEqual(const SysObject& other) const {
    auto* rect = dynamic_cast<const SysRectValue*>(&other);
    return rect && rect->_rect == _rect;
}

// The shifts make position count; without them x 1, y 2 would hash like x 2, y 1.
std::size_t SysRectValue::hash() const {
    std::hash<double> h;
    return h(_rect.origin.x) ^ (h(_rect.origin.y) << 1) ^ (h(_rect.size.width) << 2) ^ (h(_rect.size.height) << 3);
}

} // namespace ludora
