/*
 * Styles game rows from small tables: one look per line, in line order, plus one set of sizes and
 * insets for the tablet and one for the handset. The three public functions pick the looks, apply
 * writes them to the row's lines and applyGeometry sets the spacing. The order of looks must agree
 * with the order in which the row classes write their text, since only the index joins them.
 */
#include "ludora/screens/games/LDGameRowStyling.h"

#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"

#include <optional>

namespace ludora {

namespace {

using C = LDThemeColor;
using F = LDThemeFont;

struct LineLook {
    F font;
    double fontSize;
    C color, shadow;
    std::optional<C> highlighted, highlightedShadow;
    DwSize offset;
    std::int32_t alignment = 0;
};

/// The info look: bold info font, info colour, embossed, lit when highlighted.
LineLook info(DwSize offset) {
    return {F::boldInfoFont,           0,     C::infoTextColor, C::embossColor, C::highlightedInfoTextColor,
            C::highlightedEmbossColor, offset};
}

LineLook title(DwSize offset) {
    return {F::boldTitleFont, 0, C::labelColor, C::shadowColor, std::nullopt, std::nullopt, offset};
}

// Looks go to lines by position and stop at the first missing line, so a row with two lines given
// three looks takes the first two. With fewer looks than lines, the remaining lines are left
// untouched.
void apply(LDMultilineCellContentView& row, std::initializer_list<LineLook> looks) {
    Ref<LDUITheme> theme = row.theme() ? row.theme() : LDUITheme::sharedTheme();
    std::size_t i = 0;
    for (const LineLook& look : looks) {
        Ref<LDTextElement> line = row.lineAtIndex(i++);
        if (!line)
            break;
        line->setFont(theme->font(look.font, look.fontSize));
        line->setColor(theme->color(look.color));
        line->setShadowColor(theme->color(look.shadow));
        // Null is written too, so a highlight colour left from an earlier styling doesn't stay.
        line->setHighlightedColor(look.highlighted ? theme->color(*look.highlighted) : nullptr);
        line->setHighlightedShadowColor(look.highlightedShadow ? theme->color(*look.highlightedShadow) : nullptr);
        line->setShadowOffset({0, 1.0});
        line->setOffset(look.offset);
        line->setTextAlignment(look.alignment);
    }
}

void applyGeometry(LDMultilineCellContentView& row, bool pad) {
    if (pad) {
        row.setImageSize({74, 76});
        row.setContentInsets({10, 8, 10, 0});
        row.setImageInsets({2, 6, -2, 8});
        row.setTextInsets({9, 7, 9, 4});
    } else {
        row.setImageSize({44, 45});
        row.setContentInsets({6, 6, 6, 6});
        row.setImageInsets({2, 4, -2, 4});
        row.setTextInsets({4, 4, 4, 4});
    }
}

} // namespace

void LDApplyGameRowStyling(LDMultilineCellContentView& row, bool pad) {
    if (pad) {
        LineLook second{F::boldHeaderBodyFontOfSize,
                        13,
                        C::secondaryLabelColor,
                        C::shadowColor,
                        std::nullopt,
                        std::nullopt,
                        {0, 16}};
        // Four looks for the tablet's four lines: name, date, achievements and rank when the row
        // is the local player's.
        apply(row, {title({0, 16}), second, info({0, 16}), info({0, 16})});
    } else {
        // The name is the second line on the handset, so the title look stands second.
        apply(row, {info({0, 7}), title({0, 18}), info({0, 16})});
    }
    applyGeometry(row, pad);
}

void LDApplyFriendGameRowPadStyling(LDMultilineCellContentView& row) {
    apply(row, {title({0, 16}), info({0, 16}), info({0, 16})});
    applyGeometry(row, true);
}

void LDApplyPurchasableGameRowStyling(LDMultilineCellContentView& row, bool pad) {
    LineLook artist{F::boldHeaderLabelFontOfSize,
                    13,
                    C::infoTextColor,
                    C::embossColor,
                    C::highlightedInfoTextColor,
                    C::highlightedEmbossColor,
                    {0, pad ? 18.0 : 10.0}};
    LineLook price{F::boldInfoFont,        0, C::secondaryLabelColor, C::shadowColor, std::nullopt, std::nullopt,
                   {0, pad ? -1.0 : -2.0}, 2};
    apply(row, {artist, title({0, pad ? 20.0 : 16.0}), price, info({0, pad ? 21.0 : 18.0})});
    // The line break mode isn't part of LineLook, so it is set on the line itself after apply.
    if (Ref<LDTextElement> first = row.lineAtIndex(0))
        first->setLineBreakMode(4);
    applyGeometry(row, pad);
}

} // namespace ludora
