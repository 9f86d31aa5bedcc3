/*
 * Draws one player's header in the achievement comparison: a token carrying the points, and beside
 * it the name above a summary of both counts. Whether the player is the local one decides the
 * token's image, its side and the text alignment, so the two kinds of row mirror each other.
 * drawRect cuts the bounds into a token slice and a remaining area, then fits the texts into them
 * by shrinking their fonts. Without a theme it draws nothing.
 */
#include "ludora/screens/achievements/LDAchievementCompareHeaderCellContents.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"

#include <cmath>

namespace ludora {

namespace {

/// Draws `text` twice, in the shadow colour one point lower and then in `color`, fitted to `area`.
void drawEmbossed(const std::optional<std::string>& text, const DwRect& area, Ref<SysFont> font, double minimum,
                  const Ref<SysColor>& color, const Ref<SysColor>& shadow, SysTextAlignment alignment) {
    if (!font || !text)
        return;
    double fitted = font->pointSize();
    // Measuring lowers fitted from the font's own size, down to minimum at the least, until the
    // text fits the width; what is still too long is truncated. Both passes then use the resized
    // font, so shadow and text match.
    SysStringSizeWithFontMinFontSize(text, font, minimum, &fitted, area.size.width, TyLineBreakMode::truncateTail);
    font = font->fontWithSize(fitted);
    DwRect lower = area;
    lower.origin.y += 1.0;
    if (shadow) {
        shadow->set();
        SysStringDrawInRect(text, lower, font, TyLineBreakMode::truncateTail, alignment);
    }
    if (color)
        color->set();
    SysStringDrawInRect(text, area, font, TyLineBreakMode::truncateTail, alignment);
}

} // namespace

LDAchievementCompareHeaderCellContents::LDAchievementCompareHeaderCellContents(const DwRect& frame)
    : SysView(frame) {
    setBackgroundColor(SysColor::clearColor());
}

bool LDAchievementCompareHeaderCellContents::isLocalPlayerRow() const {
    // Compares identity, not identifiers. A row without a player counts as a friend's, even when
    // there is no local player either.
    return _player && _player.get() == LDLocalPlayer::localPlayer().get();
}

// The theme is left in place, since drawRect depends on it.
void LDAchievementCompareHeaderCellContents::prepareForReuse() {
    _player = nullptr;
    _achievements = 0;
    _points = 0;
}

const char* LDAchievementCompareHeaderCellContents::summaryKey(std::uint32_t n, std::uint32_t p) {
    // Without achievements the points are not looked at. Otherwise both counts choose the key: 1
    // and 0 give SINGULAR_ZERO, 12 and 1 give PLURAL_SINGULAR.
    if (n == 0)
        return "ACHIEVEMENTS_1_POINTS_2_ZERO_ZERO";
    if (n == 1)
        return p == 1   ? "ACHIEVEMENTS_1_POINTS_2_SINGULAR_SINGULAR"
               : p == 0 ? "ACHIEVEMENTS_1_POINTS_2_SINGULAR_ZERO"
                        : "ACHIEVEMENTS_1_POINTS_2_SINGULAR_PLURAL";
    return p == 1   ? "ACHIEVEMENTS_1_POINTS_2_PLURAL_SINGULAR"
           : p == 0 ? "ACHIEVEMENTS_1_POINTS_2_PLURAL_ZERO"
                    : "ACHIEVEMENTS_1_POINTS_2_PLURAL_PLURAL";
}

std::string LDAchievementCompareHeaderCellContents::summaryText() const {
    // Both counts are passed whichever key was chosen, achievements first, and as grouped text, so
    // the localized formats must take strings and not integers.
    return SysFormat(LDLocalizedString(summaryKey(_achievements, _points)),
                     LDFormattedStringWithGroupingFromInteger(_achievements),
                     LDFormattedStringWithGroupingFromInteger(_points));
}

void LDAchievementCompareHeaderCellContents::drawRect(const DwRect&) {
    if (!_theme)
        return;
    bool local = isLocalPlayerRow();
    DwRect r = bounds().insetBy(4.0, 6.0);

    // The token, cut from the row's own side.
    Ref<SysImage> token =
        _theme->image(local ? LDThemeImage::achievementsTokenLocalPlayer : LDThemeImage::achievementsTokenFriendPlayer);
    // The token's width is taken from the text area. For an area from 4 to 316 and a token 60
    // wide, the local player's token starts at 256 and the text area at 4; a friend's token starts
    // at 4 and the text area at 64.
    double tokenWidth = token ? token->size().width : 0;
    DwRect slice = r;
    slice.size.width = tokenWidth;
    DwRect rest = r;
    rest.size.width -= tokenWidth;
    if (local)
        slice.origin.x = r.maxX() - tokenWidth;
    else
        rest.origin.x += tokenWidth;
    if (token)
        token->drawAtPoint(slice.origin);

    // The points on the token, in the display face (held by the screen while it lives).
    std::string points = LDFormattedStringWithGroupingFromInteger(_points);
    if (Ref<SysFont> font = _theme->font(LDThemeFont::gameHeaderFontOfSize, 24.0)) {
        double fitted = font->pointSize();
        // Ten points stay free at either side of the token. A token 60 wide leaves 40, and digits
        // 25 wide are moved in by a further 8, which is 7.5 rounded up.
        double room = tokenWidth - 20.0;
        DwSize text = SysStringSizeWithFontMinFontSize(points, font, 16.0, &fitted, room, TyLineBreakMode::clip);
        double dx = std::ceil((room - text.width) * 0.5);
        double x = slice.origin.x + 10.0 + dx;
        // Receives the size the drawing calls report, so that fitted stays the same for both of
        // them.
        double fittedSize = fitted;
        // White goes one point lower and first, then the dark grey over it, which leaves a light
        // edge under the digits.
        SysColor::whiteColor()->set();
        SysStringDrawAtPointForWidth(points, {x, slice.origin.y + 7.0}, text.width, font, fitted, &fittedSize,
                                     TyLineBreakMode::clip, SysBaselineAdjustment::alignCenters);
        SysColor::colorWithRGBA(63 / 255.0, 63 / 255.0, 63 / 255.0, 1.0)->set();
        SysStringDrawAtPointForWidth(points, {x, slice.origin.y + 6.0}, text.width, font, fitted, &fittedSize,
                                     TyLineBreakMode::clip, SysBaselineAdjustment::alignCenters);
    }

    // Together with the narrowing below, this puts a gap of 4 between token and text on either
    // side. In the example above a friend's text runs from 68 to 316 and the local player's from 4
    // to 252.
    if (!local)
        rest.origin.x += 4.0;
    rest.size.width -= 4.0;
    rest.size.height -= 4.0;
    DwRect name = rest;
    // The name takes the top 28 points and the summary the rest; a row 60 high has 44 here, which
    // leaves the summary 16.
    name.size.height = 28.0;
    DwRect summary = rest;
    summary.origin.y += 28.0;
    summary.size.height -= 28.0;

    SysTextAlignment alignment = local ? SysTextAlignment::right : SysTextAlignment::left;
    Ref<SysColor> shadow = _theme->color(LDThemeColor::shadowColor);
    // Without a player or an alias the name is skipped, while the summary below is still drawn
    // from the counts.
    drawEmbossed(_player ? _player->alias() : std::nullopt, name, _theme->font(LDThemeFont::headerBodyFontOfSize, 24.0),
                 18.0, _theme->color(LDThemeColor::labelColor), shadow, alignment);
    drawEmbossed(summaryText(), summary, _theme->font(LDThemeFont::headerLabelFontOfSize, 14.0), 12.0,
                 _theme->color(LDThemeColor::tableSectionHeaderColor), shadow, alignment);
}

} // namespace ludora
