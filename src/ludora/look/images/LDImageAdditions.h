#pragma once

// What the library adds to the host's pictures: scaling with and without cropping, an alpha channel, a
// transparent border, drawing through a mask, and loading a picture by address through arenad.

#include "ludora/host/base/SysURL.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"

#include <functional>
#include <optional>

namespace ludora {

// The scaled pictures stand upright: a turned picture is turned as it is drawn into them.

/// A new picture of `size` (at `scale`; 0 is the screen's) filled by `image`, cut evenly at the two sides
/// that overhang.
Ref<SysImage> _ldImageByScalingAndCroppingToSize(const Ref<SysImage>& image, DwSize size, double scale);
/// A new picture of `size`: with a pad colour the whole picture fits inside, centred, on that colour;
/// without one it is stretched to the size.
Ref<SysImage> _ldImageByScalingToSizeScalePadColor(const Ref<SysImage>& image, DwSize size, double scale,
                                                   const Ref<SysColor>& padColor);
Ref<SysImage> _ldImageByScalingToSizeScale(const Ref<SysImage>& image, DwSize size, double scale);
/// At the picture's own scale.
Ref<SysImage> _ldImageByScalingToSize(const Ref<SysImage>& image, DwSize size);

/// The picture itself when it has alpha, else a copy with alpha at scale 1.
Ref<SysImage> _ldImageByAddingAlpha(const Ref<SysImage>& image);
/// A grey mask of `size` (as pixels): black, with white inside a frame `thickness` wide.
Ref<SysImage> newBorderMaskWithThicknessForImageSize(unsigned thickness, DwSize size);
/// A new picture at scale 1, grown by a transparent frame `thickness` wide on every side.
Ref<SysImage> _ldImageByAddingTransparentBorderWithThickness(const Ref<SysImage>& image, unsigned thickness);
/// Draws into the calling thread's current context; with a mask only where the mask is light.
void _ldDrawInRectWithMask(const Ref<SysImage>& image, const DwRect& rect, const Ref<SysImage>& mask);

/// Loads the picture at `url` through arenad. The handler runs once, on the main queue, with the picture or
/// null (also, later, for no address).
void _ldloadRemoteImageForURLWithCompletionHandler(const std::optional<SysURL>& url,
                                                   std::function<void(const Ref<SysImage>& image)> handler);

} // namespace ludora
