// The theme's body texts read on the felt that every screen stands on: their contrast with the felt as
// the library's atlas draws it is at least 4.5 to 1.

#include "look/LookTestSupport.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ludora;
using namespace ludora::test;

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const DwColor& c) {
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// `text` laid over `ground` at its own opacity.
DwColor over(const DwColor& text, const DwColor& ground) {
    auto mix = [&](double t, double g) {
        return t * text.alpha + g * (1 - text.alpha);
    };
    return DwColor::rgba(mix(text.red, ground.red), mix(text.green, ground.green), mix(text.blue, ground.blue));
}

/// The mean colour of a picture's pixels within `points`.
DwColor meanColor(const Ref<SysImage>& image, const DwRect& points) {
    const Ref<DwImage>& pixels = image->dwImage();
    double scale = image->scale();
    DwColor mean = DwColor::rgba(0, 0, 0);
    int count = 0;
    for (int y = int(points.minY() * scale); y < int(points.maxY() * scale); ++y)
        for (int x = int(points.minX() * scale); x < int(points.maxX() * scale); ++x) {
            DwColor pixel = pixels->pixelAt(x, y);
            mean.red += pixel.red;
            mean.green += pixel.green;
            mean.blue += pixel.blue;
            ++count;
        }
    if (count > 0) {
        mean.red /= count;
        mean.green /= count;
        mean.blue /= count;
    }
    return mean;
}

class LDThemeContrastTest : public testing::Test {
protected:
    void SetUp() override {
        auto atlas = LDImageAtlas::imageAtlasWithNameInBundle("Ludora", LDLudoraBundle());
        if (atlas->imageLookup().empty())
            GTEST_SKIP() << "the library's bundle holds no art: " << atlas->path();
        theme = make<LDUITheme>(atlas);
    }

    ScreenAs screen{2, SysUserInterfaceIdiom::phone};
    Ref<LDUITheme> theme;
};

TEST_F(LDThemeContrastTest, InfoTextReadsOnTheFelt) {
    Ref<SysImage> felt = theme->backgroundImage();
    ASSERT_TRUE(felt && felt->dwImage());
    const Ref<DwImage>& pixels = felt->dwImage();

    // The felt's mean colour, and every pixel of its tile, so that the mottles count too: the text must
    // read over the felt as a whole and over at least half of its pixels.
    DwColor mean = DwColor::rgba(0, 0, 0);
    int count = pixels->pixelWidth() * pixels->pixelHeight();
    ASSERT_GT(count, 0);
    for (int y = 0; y < pixels->pixelHeight(); ++y)
        for (int x = 0; x < pixels->pixelWidth(); ++x) {
            DwColor ground = pixels->pixelAt(x, y);
            mean.red += ground.red / count;
            mean.green += ground.green / count;
            mean.blue += ground.blue / count;
        }
    for (LDThemeColor body : {LDThemeColor::infoTextColor, LDThemeColor::darkerInfoTextColor}) {
        Ref<SysColor> text = theme->color(body);
        ASSERT_TRUE(text);
        std::vector<double> contrasts;
        for (int y = 0; y < pixels->pixelHeight(); ++y)
            for (int x = 0; x < pixels->pixelWidth(); ++x) {
                DwColor ground = pixels->pixelAt(x, y);
                contrasts.push_back(contrast(luminance(over(text->dwColor(), ground)), luminance(ground)));
            }
        std::sort(contrasts.begin(), contrasts.end());
        const char* name = LDThemeColorEntryFor(body).operation;
        EXPECT_GE(contrast(luminance(over(text->dwColor(), mean)), luminance(mean)), 4.5) << name << " on the mean";
        EXPECT_GE(contrasts[contrasts.size() / 2], 4.5) << name << " on the median pixel";
    }
}

TEST_F(LDThemeContrastTest, ThePointsOnTheComparisonsTokensRead) {
    // The comparison writes a player's points across the middle of the token in dark grey.
    const double grey = luminance(DwColor::rgba(63 / 255.0, 63 / 255.0, 63 / 255.0));
    for (LDThemeImage name :
         {LDThemeImage::achievementsTokenLocalPlayer, LDThemeImage::achievementsTokenFriendPlayer}) {
        Ref<SysImage> token = theme->image(name);
        ASSERT_TRUE(token && token->dwImage());
        DwSize size = token->size();
        DwColor face = meanColor(token, {size.width * 0.3, size.height * 0.3, size.width * 0.4, size.height * 0.3});
        EXPECT_GE(contrast(grey, luminance(face)), 4.5) << LDThemeImageEntryFor(name).operation;
    }
}

} // namespace
