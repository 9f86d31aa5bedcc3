// Draws one sheet of a test picture, whose top and left are plain to see, through every brush of the
// theme, with the progress pie at 0, 25, 50, 75 and 100 percent and the rating stars, and saves it to the
// build folder as look-brush-sheet.png to be looked at by eye. Each rendering is also checked: the
// picture's top must show above its middle and its left left of it.

#include "look/LookTestSupport.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/text/TyLayout.h"
#include "ludora/look/brushes/LDAchievementIconBrush.h"
#include "ludora/look/brushes/LDAchievementProgressBrush.h"
#include "ludora/look/brushes/LDGameListIconBrush.h"
#include "ludora/look/brushes/LDGameRatingBrush.h"
#include "ludora/look/brushes/LDKeyValueReading.h"
#include "ludora/look/brushes/LDLeaderboardCategoryIconBrush.h"
#include "ludora/look/images/LDImageContext.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

const DwColor cream = DwColor::rgba8(240, 232, 214);
const DwColor barRed = DwColor::rgba8(214, 30, 30);
const DwColor barGreen = DwColor::rgba8(30, 160, 60);

/// A red bar along the top, a green bar down the left, an arrow pointing up, "TOP" at the top; or, plain,
/// the same cream ground alone.
Ref<SysImage> testPicture(bool plain = false) {
    auto context = DwContext::createBitmap({100, 100}, 2);
    context->setFillColor(cream);
    context->fillRect({0, 0, 100, 100});
    if (!plain) {
        context->setFillColor(barRed);
        context->fillRect({0, 0, 100, 18});
        context->setFillColor(barGreen);
        context->fillRect({0, 18, 18, 82});
        DwPath arrow;
        arrow.addPolygon({{59, 28}, {80, 52}, {66, 52}, {66, 88}, {52, 88}, {52, 52}, {38, 52}});
        context->setFillColor(DwColor::rgba8(40, 60, 200));
        context->fillPath(arrow);
        auto label = make<TyLayout>("TOP", TyFont::boldSystemFont(13));
        context->setFillColor(DwColor::white());
        label->drawInContext(*context, {50 - label->width() / 2, 0});
    }
    return SysImage::imageWithDwImage(context->makeImage());
}

class Progress : public SysObject, public LDKeyValueReading {
public:
    explicit Progress(double percent)
        : _percent(percent) {}
    std::optional<SysValue> valueForKey(std::string_view key) const override {
        return key == "percentComplete" ? std::optional<SysValue>(_percent) : std::nullopt;
    }

private:
    double _percent;
};

/// Where the picture's top bar and left bar landed against where the picture shows at all.
::testing::AssertionResult upright(const Ref<SysImage>& marked, const Ref<SysImage>& plain) {
    const auto& a = marked->dwImage();
    const auto& b = plain->dwImage();
    double sx = 0, sy = 0, n = 0, rx = 0, ry = 0, rn = 0, gx = 0, gy = 0, gn = 0;
    for (int y = 0; y < a->pixelHeight(); ++y)
        for (int x = 0; x < a->pixelWidth(); ++x) {
            DwColor p = a->pixelAt(x, y), q = b->pixelAt(x, y);
            double change = std::fabs(p.red - q.red) + std::fabs(p.green - q.green) + std::fabs(p.blue - q.blue);
            if (change < 0.3 || p.alpha < 0.5)
                continue;
            sx += x, sy += y, ++n;
            if (p.red > p.green + 0.25 && p.red > p.blue + 0.25)
                rx += x, ry += y, ++rn;
            if (p.green > p.red + 0.2 && p.green > p.blue + 0.1)
                gx += x, gy += y, ++gn;
        }
    if (n == 0 || rn == 0 || gn == 0)
        return ::testing::AssertionFailure() << "the picture does not show (" << n << ", " << rn << ", " << gn << ")";
    if (ry / rn >= sy / n)
        return ::testing::AssertionFailure() << "its top is not at the top: upside down";
    if (gx / gn >= sx / n)
        return ::testing::AssertionFailure() << "its left is not at the left: mirrored";
    return ::testing::AssertionSuccess();
}

/// What `brush` draws for `input` at its own size and scale.
Ref<SysImage> render(const LDBrush& brush, const SysValue& input) {
    DwSize size = brush.sizeForInput(input);
    auto context = make<LDImageContext>(size, brush.scaleForInput(input), false);
    if (!context->dwContext())
        return nullptr;
    brush.drawInRectWithContextInput({0, 0, size.width, size.height}, *context->dwContext(), input);
    return context->image();
}

/// How far the lower edge of the picture's red top bar drops from its left end to its right end, in
/// pixels: positive when the picture is turned clockwise as seen. (A frame may cover the bar's upper edge.)
double topBarDrop(const Ref<SysImage>& image) {
    const auto& pixels = image->dwImage();
    auto isRed = [&](int x, int y) {
        DwColor p = pixels->pixelAt(x, y);
        return p.alpha > 0.5 && p.red > p.green + 0.3 && p.red > p.blue + 0.3;
    };
    auto bottomOfRed = [&](int x) {
        int y = 0;
        while (y < pixels->pixelHeight() && !isRed(x, y))
            ++y;
        while (y < pixels->pixelHeight() && isRed(x, y))
            ++y;
        return y;
    };
    int w = pixels->pixelWidth();
    // Clear of the white label in the middle of the bar.
    return bottomOfRed(w * 7 / 10) - bottomOfRed(w * 3 / 10);
}

class Sheet {
public:
    Sheet()
        : _context(DwContext::createBitmap({kWidth, kHeight}, 2)) {
        _context->setFillColor(DwColor::rgba8(52, 58, 54));
        _context->fillRect({0, 0, kWidth, kHeight});
    }
    /// Puts `image` in the next cell with a caption under it.
    void add(const std::string& caption, const Ref<SysImage>& image) {
        double x = 12 + (_index % kColumns) * kCell, y = 12 + (_index / kColumns) * (kCell + 14);
        ++_index;
        if (image) {
            DwSize size = image->size();
            double fit = std::min({1.0, (kCell - 12) / size.width, (kCell - 12) / size.height});
            image->drawInRectInContext(*_context, {x, y, size.width * fit, size.height * fit});
        }
        auto label = make<TyLayout>(caption, TyFont::systemFont(9));
        label->setWidth(kCell - 8);
        _context->setFillColor(DwColor::grey(0.92));
        label->drawInContext(*_context, {x, y + kCell - 6});
    }
    Ref<DwImage> image() const { return _context->makeImage(); }

    static constexpr double kCell = 132, kWidth = 12 + 6 * 132, kHeight = 12 + 5 * (132 + 14);
    static constexpr int kColumns = 6;

private:
    Ref<DwContext> _context;
    int _index = 0;
};

TEST(LDBrushContactSheetTest, EveryBrushKeepsThePictureUpright) {
    ScreenAs screen(2, SysUserInterfaceIdiom::phone);
    auto atlas = LDImageAtlas::imageAtlasWithNameInBundle("Ludora", LDLudoraBundle());
    if (atlas->imageLookup().empty())
        GTEST_SKIP() << "the library's bundle holds no art";
    auto theme = make<LDUITheme>(atlas);
    auto picture = testPicture(), plain = testPicture(true);
    Sheet sheet;
    sheet.add("test picture", picture);

    std::vector<std::pair<std::string, Ref<LDBrush>>> brushes{
        {"gameListIconBrush", theme->gameListIconBrush()},
        {"gameListIconBrushWithShine", theme->gameListIconBrushWithShine()},
        {"achievementIconBrush", theme->achievementIconBrush()},
        {"achievementIconBrushPad", theme->achievementIconBrushPad()},
        {"leaderboardCategoryIconBrush", theme->leaderboardCategoryIconBrush()},
    };
    for (int i = 0; i < static_cast<int>(LDThemeImageSource::count); ++i) {
        auto source = theme->imageSource(LDThemeImageSource(i));
        brushes.emplace_back(source->name() + " source", source->imageBrush());
    }
    for (const auto& [name, brush] : brushes) {
        auto rendered = LDImageBrush::renderedImageWithImageBrush(picture, brush);
        ASSERT_TRUE(rendered) << name;
        EXPECT_TRUE(upright(rendered, LDImageBrush::renderedImageWithImageBrush(plain, brush))) << name;
        sheet.add(name, rendered);
    }

    // The detail icon turns clockwise (-8 degrees); its mirrored framing turns it the other way.
    auto detail = LDImageBrush::renderedImageWithImageBrush(
        picture, theme->imageSource(LDThemeImageSource::gameDetailIconSource)->imageBrush());
    auto flipped = LDImageBrush::renderedImageWithImageBrush(
        picture, theme->imageSource(LDThemeImageSource::gameDetailHorizontallyFlippedIconSource)->imageBrush());
    EXPECT_GT(topBarDrop(detail), 2);
    EXPECT_LT(topBarDrop(flipped), -2);
    // The detail photo turns clockwise by 6 degrees inside its upright frame.
    EXPECT_GT(topBarDrop(LDImageBrush::renderedImageWithImageBrush(
                  picture, theme->imageSource(LDThemeImageSource::photoDetailSource)->imageBrush())),
              2);

    for (const auto& [name, brush] : std::vector<std::pair<std::string, Ref<LDBrush>>>{
             {"pie", theme->achievementProgressBrush()}, {"pie (tablet)", theme->achievementProgressBrushPad()}})
        for (int percent : {0, 25, 50, 75, 100}) {
            auto pie = render(*brush, make<Progress>(percent));
            ASSERT_TRUE(pie) << name;
            sheet.add(name + " " + std::to_string(percent) + "%", pie);
        }

    auto stars = make<LDGameRatingBrush>();
    stars->setForegroundImage(theme->image(LDThemeImage::ratingStarsForegroundImage));
    stars->setBackgroundImage(theme->image(LDThemeImage::ratingStarsBackgroundImage));
    for (const char* rating : {"0", "2.5", "5"})
        sheet.add(std::string("stars ") + rating, render(*stars, std::stod(rating)));

    std::string png = sheet.image()->pngData();
    ASSERT_FALSE(png.empty());
    std::ofstream(LUDORA_BUILD_BINARY_DIR "/look-brush-sheet.png", std::ios::binary) << png;
}

} // namespace
