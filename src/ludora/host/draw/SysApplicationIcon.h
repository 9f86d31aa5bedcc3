#pragma once

#include "ludora/host/draw/SysImage.h"

namespace ludora {

/// `image` as the host shows an application's icon: the same size and scale, its corners rounded to
/// a sixth of the shorter side, transparent outside. The host draws every icon format at the picture's
/// own size and lays no shine of its own over an icon, so `format` and `precomposed` (the picture
/// already has its shine) change nothing here; they are taken so that callers can say what they mean.
/// Null for a null image.
Ref<SysImage> SysApplicationIconImage(const Ref<SysImage>& image, int format, bool precomposed);

} // namespace ludora
