/*
 * Gives the text tests their common means: styled strings to lay out, a capture of the log, and a
 * count of the pixels that a drawing left. Strings from styledText are drawn into a bitmap, and
 * inkOf turns its image into totals and extents that a test can compare without stored pictures.
 */
#pragma once

#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/text/SysMutableAttributedString.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/look/text/LDStringDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludora::test {

/// Lines written to the system log while it lives, with every log bit on.
struct TextLogCapture {
    std::vector<std::string> lines;
    TextLogCapture() {
        LDLogSetBitsForTesting(0x7f);
        // The sink holds a pointer to this object, so the capture must stay where it was made and
        // be the only one alive.
        SysLog::setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~TextLogCapture() {
        // Detached before the lines are destroyed. The sink and log bits are cleared, not put back
        // to what they were.
        SysLog::setSink(nullptr);
        LDLogSetBitsForTesting(0);
    }
    bool contains(std::string_view text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

inline Ref<TyFont> serif(double size = 16) {
    return TyFont::fontWithName("Georgia", size);
}

/// Text in one face with a paragraph style of the given break mode and alignment.
inline Ref<SysMutableAttributedString> styledText(const std::string& text, double size = 16, std::uint8_t mode = 0,
                                                  std::uint8_t alignment = 0) {
    // The text colour is left to the context, so a test picks it with setFillColor before drawing.
    return make<SysMutableAttributedString>(
        text, SysAttributes{{std::string(TyFontAttributeName), serif(size)},
                            {std::string(TyParagraphStyleAttributeName),
                             _ldTyParagraphStyleWithLineBreakModeTextAlignmentLineHeightLeading(mode, alignment, 0, 0)},
                            {std::string(TyForegroundColorFromContextAttributeName), 1}});
}

/// Pixels with ink; those that are mostly red, mostly blue, and not grey.
struct Ink {
    int any = 0, red = 0, blue = 0, coloured = 0;
    // The extents start inverted so that the first pixel sets them. Without ink maxX stays -1 and
    // passes an upper bound, so check the count too.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// The rectangle is in pixels: for a bitmap of scale 2, points must be doubled.
inline Ink inkOf(const Ref<DwImage>& image, DwRect within = {0, 0, 1e6, 1e6}) {
    Ink ink;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            // A pixel belongs to the rectangle by its centre, so adjoining rectangles don't share
            // one.
            if (!within.contains({x + 0.5, y + 0.5}))
                continue;
            DwColor c = image->pixelAt(x, y);
            // Faint edges of smoothed glyphs don't count as ink.
            if (c.alpha < 0.3)
                continue;
            ++ink.any;
            ink.red += c.red > 0.6 && c.green < 0.3 && c.blue < 0.3;
            ink.blue += c.blue > 0.6 && c.red < 0.3 && c.green < 0.3;
            ink.coloured += std::fabs(c.red - c.green) > 0.2 || std::fabs(c.green - c.blue) > 0.2;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

} // namespace ludora::test
