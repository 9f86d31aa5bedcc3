/*
 * Turns a picture into an application icon by drawing it through a rounded clip into a new bitmap,
 * and finds that picture through a bundle's information dictionary.
 */
#include "ludora/host/draw/SysApplicationIcon.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/draw/DwContext.h"

#include <algorithm>

namespace ludora {

Ref<SysImage> SysApplicationIconImage(const Ref<SysImage>& image, int, bool) {
    if (!image)
        return nullptr;
    DwSize size = image->size();
    auto context = DwContext::createBitmap(size, image->scale());
    if (!context)
        return nullptr;
    DwRect bounds{0, 0, size.width, size.height};
    DwPath corners;
    corners.addRoundedRect(bounds, std::min(size.width, size.height) / 6);
    // The clip has to be set before the drawing it limits. For a 60 by 40 picture the radius is 40
    // / 6, about 6.7.
    context->clipToPath(corners);
    image->drawInRectInContext(*context, bounds);
    return SysImage::imageWithDwImage(context->makeImage());
}

Ref<SysImage> SysApplicationIconForBundle(const Ref<SysBundle>& bundle) {
    if (!bundle)
        return nullptr;
    std::optional<SysValue> named = bundle->objectForInfoDictionaryKey(SysBundleIconKey);
    if (!named)
        return nullptr;
    Ref<SysImage> picture = named->object<SysImage>();
    // A non-empty string is looked up as a picture name and replaces whatever object was read; a
    // failed lookup leaves null, which SysApplicationIconImage passes on.
    if (const std::string* name = named->string(); name && !name->empty())
        picture = SysImageNamed(*name, bundle);
    return SysApplicationIconImage(picture, 0, false);
}

} // namespace ludora
