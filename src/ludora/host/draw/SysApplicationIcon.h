#pragma once

#include "ludora/host/draw/SysImage.h"

namespace ludora {

class SysBundle;

/// The information-dictionary key that names an application's icon: the name of a picture of the
/// bundle, found as `SysImageNamed` finds it, or (for a game that gives its facts in code) the picture.
inline constexpr const char* SysBundleIconKey = "icon";

/// `image` as the host shows an application's icon: the same size and scale, its corners rounded to
/// a sixth of the shorter side, transparent outside. The host draws every icon format at the picture's
/// own size and lays no shine of its own over an icon, so `format` and `precomposed` (the picture
/// already has its shine) change nothing here; they are taken so that callers can say what they mean.
/// Null for a null image.
Ref<SysImage> SysApplicationIconImage(const Ref<SysImage>& image, int format, bool precomposed);

/// The icon of the application whose bundle this is, as the host shows it; none when the bundle names
/// no icon or its picture cannot be read.
Ref<SysImage> SysApplicationIconForBundle(const Ref<SysBundle>& bundle);

} // namespace ludora
