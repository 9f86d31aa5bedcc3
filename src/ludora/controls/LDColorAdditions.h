#pragma once

#include "ludora/host/draw/SysColor.h"

#include <string_view>

namespace ludora {

/// A new colour of the same drawing colour (a pattern keeps its picture). None for none.
Ref<SysColor> copy(const Ref<SysColor>& color);

/// Eight hexadecimal digits, red, green, blue and alpha, highest first ("FF000080" is half-clear red).
/// A character that is not a digit counts 0; a text of any other length gives transparent black.
Ref<SysColor> _ldColorFromRGBAHexString(std::string_view text);

} // namespace ludora
