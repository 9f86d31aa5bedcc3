#include "ludora/look/text/LDFontAdditions.h"

namespace ludora {

Ref<TyFont> _ldTyFont(const Ref<SysFont>& font) {
    // A font keeps the face it was made with, even after its file is unregistered.
    return font ? font->tyFont() : nullptr;
}

} // namespace ludora
