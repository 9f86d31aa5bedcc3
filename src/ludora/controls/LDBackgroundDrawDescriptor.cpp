/*
 * Describes the descriptor as text, writing "(null)" for a missing image and leaving the outline
 * flag out.
 */
#include "ludora/controls/LDBackgroundDrawDescriptor.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/draw/SysImage.h"

namespace ludora {

std::string LDBackgroundDrawDescriptor::description() const {
    return SysFormat("%d %@ %@", static_cast<int>(_sectionLocation), _borderInsets.description(),
                     _borderImage ? _borderImage->description() : std::string("(null)"));
}

} // namespace ludora
