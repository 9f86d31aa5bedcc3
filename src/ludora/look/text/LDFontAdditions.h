#pragma once

#include "ludora/host/text/SysFont.h"

namespace ludora {

/// The text-layout font of the font's face and point size, with no transform; null for no font.
Ref<TyFont> _ldTyFont(const Ref<SysFont>& font);

} // namespace ludora
