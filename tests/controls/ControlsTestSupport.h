#pragma once

// A small theme and drawing helpers for the controls' tests.

#include "host/draw/DwTestSupport.h"
#include "look/LookTestSupport.h"

#include "ludora/host/ui/SysView.h"
#include "ludora/look/theme/LDUITheme.h"

#include <vector>

namespace ludora::test {

/// PNG bytes of a picture whose every pixel row has a colour of its own and whose left half is lighter,
/// so that where a tile was placed shows in both directions.
inline std::string pngOfStripes(int width, int height) {
    auto context = DwContext::createBitmap({double(width), double(height)}, 1);
    for (int y = 0; y < height; ++y) {
        context->setFillColor(DwColor::rgba(double(y) / height, 0.3, 0.6));
        context->fillRect({0, double(y), double(width) / 2, 1});
        context->setFillColor(DwColor::rgba(double(y) / height, 0.9, 0.2));
        context->fillRect({double(width) / 2, double(y), double(width) / 2, 1});
    }
    return context->makeImage()->pngData();
}

/// A theme over an atlas of the given records, for a scale-1 handset.
class ThemeFixture {
public:
    Ref<LDUITheme> themeWith(const std::vector<AtlasRecord>& records) {
        files.writeAtlas("Ludora.atlas", atlasBytes(records));
        return make<LDUITheme>(files.atlas());
    }

    ScreenAs screen{1, SysUserInterfaceIdiom::phone};
    TestBundle files;
};

/// What `view` draws of itself alone, at `scale`.
inline Ref<DwImage> drawnImage(const Ref<SysView>& view, double scale = 1) {
    auto context = DwContext::createBitmap(view->bounds().size, scale);
    DwContext::pushCurrent(context);
    view->drawRect(view->bounds());
    DwContext::popCurrent();
    return context->makeImage();
}

/// Whether every pixel of the picture is transparent.
inline bool isClear(const Ref<DwImage>& image) {
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (image->pixelAt(x, y).alpha > 0.01)
                return false;
    return true;
}

} // namespace ludora::test
