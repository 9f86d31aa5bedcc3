/*
 * Measures and draws plain strings, building a new `TyLayout` for each call: the limits and modes
 * go in, and the size it reports comes back. The single-line functions share `oneLine`, and those
 * that take a minimum font size first shrink the font through `fittedSize`. Absent or empty text
 * returns early with an empty size. The drawing functions paint only when there is a current
 * context, but return the size either way.
 */
#include "ludora/host/text/SysStringDrawing.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/text/TyLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ludora {

namespace {

bool nothing(const std::optional<std::string>& text) {
    return !text || text->empty();
}

// A missing font means the system face at 12 points, the same default as for attributed text
// without a font.
Ref<TyFont> faceOf(const Ref<SysFont>& font) {
    return font ? font->tyFont() : TyFont::systemFont(12);
}

/// A width worked out as a difference may come out below zero: nothing fits in it. Only one
/// that is not a number or infinite leaves the text unlimited.
double limited(double width) {
    // This test comes first because a clamp lets NaN through: its comparisons with NaN are all
    // false. Negative infinity is left to the clamp and becomes 0.
    if (std::isnan(width) || width == std::numeric_limits<double>::infinity())
        return DwUnlimitedWidth;
    return std::clamp(width, 0.0, DwUnlimitedWidth);
}

Ref<TyLayout> oneLine(const std::string& text, Ref<TyFont> font, double width, TyLineBreakMode mode) {
    auto layout = make<TyLayout>(text, std::move(font));
    layout->setWidth(limited(width));
    layout->setLineBreakMode(mode);
    layout->setMaximumNumberOfLines(1);
    layout->setAlignment(TyTextAlignment::left);
    return layout;
}

/// The largest size from the font's down to `minimum` at which the text fits `width` on one line.
double fittedSize(const std::string& text, const Ref<TyFont>& font, double minimum, double width) {
    double size = font->pointSize();
    // A minimum above the font's own size is lowered to it, so the text is never enlarged: at 12
    // points, a minimum of 20 counts as 12.
    minimum = std::min(std::max(minimum, 0.0), size);
    double natural = make<TyLayout>(text, font)->width();
    if (natural <= width || natural <= 0)
        return size;
    // The first guess scales the size by the ratio of the widths and rounds down to a half point.
    // At 17 points, with a natural width of 200 and 150 to fill, 12.75 becomes 12.5.
    double trial = std::max(minimum, std::floor(size * width / natural * 2) / 2);
    // Widths do not scale exactly with the size; step down until it fits.
    while (trial > minimum && make<TyLayout>(text, font->fontWithSize(trial))->width() > width)
        trial = std::max(minimum, trial - 0.5);
    return trial;
}

Ref<SysFont> drawnFont(const Ref<SysFont>& font, double size) {
    Ref<TyFont> face = faceOf(font);
    // The face is reused when the size is unchanged, which avoids asking for a new one.
    return make<SysFont>(face->pointSize() == size ? face : face->fontWithSize(size));
}

} // namespace

DwSize SysStringSizeWithFont(const std::optional<std::string>& text, const Ref<SysFont>& font) {
    if (nothing(text))
        return {};
    auto layout = make<TyLayout>(*text, faceOf(font));
    layout->setLineBreakMode(TyLineBreakMode::clip);
    return layout->size();
}

DwSize SysStringSizeWithFontConstrainedToSize(const std::optional<std::string>& text, const Ref<SysFont>& font,
                                              DwSize size, TyLineBreakMode mode) {
    if (nothing(text))
        return {};
    auto layout = make<TyLayout>(*text, faceOf(font));
    layout->setWidth(limited(size.width));
    // A height that is zero, negative or not finite means no limit, unlike a width of zero, in
    // which nothing fits.
    layout->setHeight(std::isfinite(size.height) && size.height > 0 ? std::min(size.height, DwUnlimitedHeight)
                                                                    : DwUnlimitedHeight);
    layout->setLineBreakMode(mode);
    layout->setAlignment(TyTextAlignment::left);
    return layout->size();
}

DwSize SysStringSizeWithFontForWidth(const std::optional<std::string>& text, const Ref<SysFont>& font, double width,
                                     TyLineBreakMode mode) {
    if (nothing(text))
        return {};
    DwSize size = oneLine(*text, faceOf(font), width, mode)->size();
    // The layout may report more than the width it was given; callers get a size that stays within
    // it.
    size.width = std::min(size.width, limited(width));
    return size;
}

DwSize SysStringSizeWithFontMinFontSize(const std::optional<std::string>& text, const Ref<SysFont>& font,
                                        double minFontSize, double* actualFontSize, double width,
                                        TyLineBreakMode mode) {
    Ref<TyFont> face = faceOf(font);
    if (nothing(text)) {
        // The font's own size is reported even for empty text, so the caller's variable is set on
        // either path.
        if (actualFontSize)
            *actualFontSize = face->pointSize();
        return {};
    }
    // `limited` is applied here because `fittedSize` compares and multiplies with the plain width.
    // The size it finds is then measured again as one line, with the caller's break mode.
    double size = fittedSize(*text, face, minFontSize, limited(width));
    if (actualFontSize)
        *actualFontSize = size;
    return SysStringSizeWithFontForWidth(text, drawnFont(font, size), width, mode);
}

DwSize SysStringDrawInRect(const std::optional<std::string>& text, const DwRect& rect, const Ref<SysFont>& font,
                           TyLineBreakMode mode, SysTextAlignment alignment, double lineSpacing) {
    if (nothing(text))
        return {};
    auto layout = make<TyLayout>(*text, faceOf(font));
    layout->setWidth(limited(rect.width()));
    layout->setHeight(rect.height() > 0 ? std::min(rect.height(), DwUnlimitedHeight) : DwUnlimitedHeight);
    layout->setLineBreakMode(mode);
    layout->setLineSpacing(lineSpacing);
    layout->setAlignment(alignment == SysTextAlignment::center  ? TyTextAlignment::centered
                         : alignment == SysTextAlignment::right ? TyTextAlignment::right
                                                                : TyTextAlignment::left);
    if (auto context = DwContext::current())
        layout->drawInContext(*context, {rect.minX(), rect.minY()});
    DwSize size = layout->size();
    // Only the width is held to the rectangle; the height is returned as the layout reports it.
    size.width = std::min(size.width, limited(rect.width()));
    return size;
}

DwSize SysStringDrawAtPointForWidth(const std::optional<std::string>& text, DwPoint point, double width,
                                    const Ref<SysFont>& font, double minFontSize, double* actualFontSize,
                                    TyLineBreakMode mode, SysBaselineAdjustment adjustment, bool drawEmoji) {
    Ref<TyFont> face = faceOf(font);
    if (nothing(text)) {
        if (actualFontSize)
            *actualFontSize = face->pointSize();
        return {};
    }
    double size = fittedSize(*text, face, minFontSize, limited(width));
    if (actualFontSize)
        *actualFontSize = size;
    // Both fonts are kept: `face` at the asked size is the reference that the shift below is
    // measured against.
    Ref<TyFont> used = size == face->pointSize() ? face : face->fontWithSize(size);
    auto layout = oneLine(*text, used, width, mode);
    layout->setDrawsEmoji(drawEmoji);
    // A shrunken font is moved relative to the line the full-size font would have filled. With
    // ascenders of 16 and 12, aligning baselines shifts by 4; with line heights of 20 and 14,
    // aligning centres shifts by 3. Any other adjustment leaves the text at `point`, and an
    // unshrunken font gives a shift of 0 in each case.
    double shift = 0;
    if (adjustment == SysBaselineAdjustment::alignBaselines)
        shift = face->ascender() - used->ascender();
    else if (adjustment == SysBaselineAdjustment::alignCenters)
        shift = (face->lineHeight() - used->lineHeight()) / 2;
    if (auto context = DwContext::current())
        layout->drawInContext(*context, {point.x, point.y + shift});
    DwSize drawn = layout->size();
    drawn.width = std::min(drawn.width, limited(width));
    return drawn;
}

} // namespace ludora
