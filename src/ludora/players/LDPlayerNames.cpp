// Players' names as styled text for the library's text renderer.

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/text/SysAttributedString.h"
#include "ludora/look/text/LDFontAdditions.h"
#include "ludora/look/text/LDStringAttributes.h"
#include "ludora/look/text/LDStringDrawing.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDAnonymousPlayer.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

namespace {

constexpr std::uint8_t kLineBreakByClipping = 2;

Ref<SysAttributedString> styled(const std::string& text, const Ref<SysFont>& font, const Ref<SysColor>& foreColor,
                                const Ref<SysColor>& shadowColor, std::string truncationSymbol) {
    if (text.empty())
        return nullptr;
    SysAttributes attributes{
        {std::string(LDStringAttributeForegroundColor), foreColor},
        {std::string(LDStringAttributeShadowColor), shadowColor},
        {std::string(TyForegroundColorFromContextAttributeName), 1},
        {std::string(TyFontAttributeName), _ldTyFont(font)},
        {std::string(TyParagraphStyleAttributeName), _ldTyParagraphStyleWithLineBreakMode(kLineBreakByClipping)},
        {std::string(LDStringAttributeTruncationSymbol), std::move(truncationSymbol)},
    };
    return make<SysAttributedString>(text, std::move(attributes));
}

/// `text` in the theme's bold title font and label colours, cut with the plain symbol.
Ref<SysAttributedString> themed(const std::string& text) {
    auto theme = LDUITheme::sharedTheme();
    return LDPlayer::attributedIdentifiableNameWithFontForeColorShadowColor(
        text, theme->font(LDThemeFont::boldTitleFont), theme->color(LDThemeColor::labelColor),
        theme->color(LDThemeColor::shadowColor));
}

} // namespace

Ref<SysAttributedString> LDPlayer::quotedAliasWithFontForeColorShadowColor(const std::string& text,
                                                                           const Ref<SysFont>& font,
                                                                           const Ref<SysColor>& foreColor,
                                                                           const Ref<SysColor>& shadowColor) {
    std::string symbol =
        SysFormat(LDLocalizedString("TRUNCATION_SYMBOL_1_CLOSE_QUOTE_2_FORMAT"), LDLocalizedString("TRUNCATION_SYMBOL"),
                  SysLocale::current()->quotationEndDelimiter());
    return styled(text, font, foreColor, shadowColor, std::move(symbol));
}

Ref<SysAttributedString>
LDPlayer::attributedIdentifiableNameWithFontForeColorShadowColor(const std::string& text, const Ref<SysFont>& font,
                                                                 const Ref<SysColor>& foreColor,
                                                                 const Ref<SysColor>& shadowColor) {
    return styled(text, font, foreColor, shadowColor, LDLocalizedString("TRUNCATION_SYMBOL"));
}

Ref<SysAttributedString> LDPlayer::attributedDisplayNameWithIdentifiableName(bool identifiableName) const {
    std::string name = identifiableNameIncludingSurname(true);
    if (identifiableName && !name.empty())
        return themed(SysStringByTrimmingWhitespaceAndNewlines(name));
    auto theme = LDUITheme::sharedTheme();
    auto nickname = alias();
    return quotedAliasWithFontForeColorShadowColor(
        nickname ? _ldQuotedString(*nickname) : std::string(), theme->font(LDThemeFont::boldTitleFont),
        theme->color(LDThemeColor::labelColor), theme->color(LDThemeColor::shadowColor));
}

Ref<SysAttributedString> LDAnonymousPlayer::attributedDisplayNameWithIdentifiableName(bool) const {
    return themed(alias().value_or(std::string()));
}

Ref<SysAttributedString> LDLocalPlayer::attributedDisplayNameWithIdentifiableName(bool) const {
    return themed(LDLocalizedString("ME"));
}

} // namespace ludora
