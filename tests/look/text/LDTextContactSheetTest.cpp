// Draws the text engine's contact sheet into the build folder as text-contact-sheet.png, to be
// looked at by eye: Latin, right-to-left and emoji names in a narrow box, and a long quoted alias
// cut with the truncation symbol before its closing quotation mark, in a textured fill over its shadow.

#include "look/text/LDTextTestSupport.h"

#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysSizeValue.h"
#include "ludora/look/text/LDStringAttributes.h"
#include "ludora/look/theme/LDUITheme.h"

#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

/// A tile of grain for text: light gold with darker fibres, seamless at its edges.
Ref<SysColor> textureFill(DwColor base, DwColor fibre) {
    auto context = DwContext::createBitmap({12, 12}, 2);
    context->setFillColor(base);
    context->fillRect({0, 0, 12, 12});
    context->setStrokeColor(fibre);
    context->setLineWidth(0.5);
    DwPath fibres;
    for (double y : {1.5, 5.0, 8.5}) {
        fibres.moveTo({0, y});
        fibres.curveTo({4, y + 1.2}, {8, y - 1.2}, {12, y});
    }
    context->strokePath(fibres);
    return SysColor::colorWithPatternImage(SysImage::imageWithDwImage(context->makeImage()));
}

/// The theme's colour where its art is there, else a stand-in.
Ref<SysColor> themed(LDThemeColor color, Ref<SysColor> standIn) {
    Ref<SysColor> fromTheme = LDUITheme::sharedTheme()->color(color);
    return fromTheme ? fromTheme : standIn;
}

/// The theme's felt, or green with a scatter of lighter and darker flecks.
void feltGround(DwContext& sheet, DwSize size) {
    if (Ref<SysImage> felt = LDUITheme::sharedTheme()->backgroundImage()) {
        sheet.drawTiledImage(felt->dwImage(), {0, 0}, {0, 0, size.width, size.height});
        return;
    }
    sheet.setFillColor(DwColor::rgba8(34, 108, 62));
    sheet.fillRect({0, 0, size.width, size.height});
    unsigned seed = 7;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245 + 12345;
        double x = (seed >> 8) % 10000 / 10000.0 * size.width;
        seed = seed * 1103515245 + 12345;
        double y = (seed >> 8) % 10000 / 10000.0 * size.height;
        sheet.setFillColor(i % 2 ? DwColor::rgba8(60, 140, 86, 0.5) : DwColor::rgba8(18, 70, 38, 0.5));
        sheet.fillRect({x, y, 0.7, 0.7});
    }
}

SysAttributes textAttributes(const Ref<SysColor>& fill, double size) {
    return {{std::string(TyFontAttributeName), TyFont::fontWithName("Georgia-Bold", size)},
            {std::string(TyParagraphStyleAttributeName), _ldTyParagraphStyleWithLineBreakMode(4)},
            {std::string(LDStringAttributeForegroundColor), fill},
            {std::string(LDStringAttributeShadowColor),
             themed(LDThemeColor::shadowColor, SysColor::colorWithWhiteAlpha(0, 0.25))},
            {std::string(LDStringAttributeShadowOffset), make<SysSizeValue>(DwSize{0, 1})}};
}

/// A player's name as the model builds it: it names its own truncation symbol.
SysAttributes nameAttributes(const Ref<SysColor>& fill) {
    SysAttributes attributes = textAttributes(fill, 15);
    attributes[std::string(LDStringAttributeTruncationSymbol)] = "\u2026";
    return attributes;
}

void frameBox(DwContext& sheet, const DwRect& box) {
    sheet.setStrokeColor(DwColor::rgba8(255, 255, 255, 0.35));
    sheet.setLineWidth(0.5);
    sheet.strokeRect(box.insetBy(-0.5, -0.5));
}

} // namespace

TEST(LDTextContactSheet, NamesAndAQuotedAliasInANarrowBox) {
    SysCache::evictAllCaches();
    SysLocale::setCurrent(make<SysLocale>("en_US"));
    DwSize size{300, 230};
    auto sheet = DwContext::createBitmap(size, 2);
    feltGround(*sheet, size);
    Ref<SysColor> white =
        themed(LDThemeColor::labelColor, textureFill(DwColor::rgba8(250, 248, 240), DwColor::rgba8(214, 206, 188)));
    Ref<SysColor> yellow = themed(LDThemeColor::secondaryLabelColor,
                                  textureFill(DwColor::rgba8(255, 222, 110), DwColor::rgba8(214, 160, 40)));

    const std::vector<std::string> names = {
        "Zo\u00eb Lindqvist-Ferreira",
        "\u05e9\u05e8\u05d4 \u05db\u05d4\u05df \u05d1\u05df \u05d3\u05d5\u05d3 "
        "\u05de\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd",
        "\u0644\u064a\u0644\u0649 \u0627\u0644\u062d\u0633\u0646", "Nova \U0001F3B2\U0001F525",
        "\U0001F47E\U0001F47E\U0001F47E\U0001F47E\U0001F47E\U0001F47E\U0001F47E\U0001F47E"};
    const double boxWidth = 130;
    std::vector<DwRect> boxes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        DwRect box{20, 20 + 28.0 * double(i), boxWidth, 22};
        frameBox(*sheet, box);
        auto name = make<SysAttributedString>(names[i], nameAttributes(white));
        _ldDrawInContextBounds(name, *sheet, box);
        boxes.push_back(box);
    }

    // A long alias, quoted as labels quote it, in the secondary text's yellow fill.
    auto alias = make<LDTypelineRenderer>();
    alias->setAttributedText(make<SysAttributedString>(
        _ldQuotedString("  The Unstoppable Midnight Strategist of Larkspur  "), textAttributes(yellow, 17)));
    alias->setNumberOfLines(1);
    alias->setTruncationSymbol("\u2026");
    alias->setShouldQuoteText(true);
    alias->setBaselineAdjustment(1);
    DwRect aliasBox{20, 170, 200, 30};
    alias->setBounds({0, 0, aliasBox.size.width, aliasBox.size.height});
    frameBox(*sheet, aliasBox);
    sheet->saveState();
    sheet->translate(aliasBox.origin.x, aliasBox.origin.y);
    alias->drawInContext(*sheet);
    sheet->restoreState();

    auto image = sheet->makeImage();
    std::string png = image->pngData();
    ASSERT_FALSE(png.empty());
    std::ofstream(LUDORA_BUILD_BINARY_DIR "/text-contact-sheet.png", std::ios::binary) << png;

    // Every name shows, and none spills out of its narrow box (drawn again on a clear probe).
    auto probe = DwContext::createBitmap(size, 2);
    for (std::size_t i = 0; i < names.size(); ++i) {
        _ldDrawInContextBounds(make<SysAttributedString>(names[i], nameAttributes(white)), *probe, boxes[i]);
        DwRect box = boxes[i];
        Ink ink =
            inkOf(probe->makeImage(), {box.origin.x * 2, box.origin.y * 2, box.size.width * 2, box.size.height * 2});
        EXPECT_GT(ink.any, 100) << names[i];
    }
    EXPECT_LE(inkOf(probe->makeImage()).maxX, int(2 * (20 + boxWidth)) + 1);
    // The alias ends in the symbol and the closing quotation mark: cut, it is still as wide as its box allows.
    auto line = TyLine::createWithAttributedString(alias->attributedText());
    auto cut = line->truncatedLine(aliasBox.size.width, LDLineCreateTruncationTokenCallback(alias, "\u2026\u201d"));
    EXPECT_EQ(cut->glyphRuns().back()->glyphCount(), 2u);
    EXPECT_LE(cut->width(), aliasBox.size.width);
}
