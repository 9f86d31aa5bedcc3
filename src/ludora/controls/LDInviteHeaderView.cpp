/*
 * Shows a game title over an outline picture, with the application's icon as a subview. The title
 * is chosen in didConstruct through updateTitle and painted in drawRect, while layoutSubviews only
 * places the icon. Painting needs a theme: until one is set, drawRect returns at once and the icon
 * is all that shows.
 */
#include "ludora/controls/LDInviteHeaderView.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/draw/SysApplicationIcon.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/players/LDGame.h"

#include <cmath>

namespace ludora {

namespace {

/// The application's name from its information dictionary, in the user's language where it has one.
std::optional<std::string> bundleName(const Ref<SysBundle>& bundle) {
    if (!bundle)
        return std::nullopt;
    std::optional<SysValue> plain = bundle->objectForInfoDictionaryKey(SysBundleNameKey);
    // The pointer reaches into `plain`, which therefore has to stay alive until the lookup below
    // is done.
    const std::string* name = plain ? plain->string() : nullptr;
    if (!name)
        return std::nullopt;
    return bundle->localizedStringForKey(SysBundleNameKey, *name, SysBundle::kInfoDictionaryTable);
}

} // namespace

LDInviteHeaderView::LDInviteHeaderView(const DwRect& frame)
    : SysView(frame)
    , _fontURL(LDDisplayFontHold::fontURL()) {
    setBackgroundColor(SysColor::clearColor());
}

void LDInviteHeaderView::didConstruct() {
    SysView::didConstruct();
    if (Ref<SysImage> icon = SysApplicationIconForBundle(SysBundle::mainBundle())) {
        _iconView = make<LDRotatedIconView>();
        _iconView->setImage(std::move(icon));
        addSubview(_iconView);
    }
    updateTitle();
}

void LDInviteHeaderView::updateTitle() {
    // Only an absent name moves on to the next source; an empty one is kept as the title.
    std::optional<std::string> name = LDGame::currentGame()->name();
    if (!name)
        name = bundleName(SysBundle::mainBundle());
    if (!name)
        name = LDLocalizedString("UNTITLED_APP");
    setTitle(_ldLocaleSensitiveUppercaseString(*name));
}

void LDInviteHeaderView::setTitle(std::string title) {
    if (title == _title)
        return;
    _title = std::move(title);
    setNeedsDisplay();
}

void LDInviteHeaderView::layoutSubviews() {
    SysView::layoutSubviews();
    if (!_iconView)
        return;
    DwSize size = bounds().size;
    // The icon's right edge lands at width + 20. In bounds of 320 by 100 its origin is x = 215 and
    // y = round(50 - 63.5) = -14, so it also stands out above and below.
    _iconView->setFrame({size.width - 125.0 + 20.0, std::round(size.height * 0.5 - 63.5), 125.0, 127.0});
}

void LDInviteHeaderView::drawRect(const DwRect&) {
    if (!_theme)
        return;
    DwSize size = bounds().size;
    if (!_outlineImage)
        _outlineImage = _theme->image(LDThemeImage::matchmakerAppOutline);
    double outlineWidth = 0;
    if (_outlineImage) {
        DwSize outline = _outlineImage->size();
        outlineWidth = outline.width;
        _outlineImage->drawInRect({0, std::round((size.height - outline.height) * 0.5), size.width, outline.height});
    }

    Ref<SysFont> font = _theme->font(LDThemeFont::gameHeaderFontOfSize, 44);
    if (!font)
        font = SysFont::boldSystemFontOfSize(44); // the display face could not be registered
    double fitted = font->pointSize();
    // The room for the title comes from the picture's own width: an outline 300 wide leaves 300 -
    // 20 - 100 = 180 points. The text may shrink from 44 to 22 points before it is cut.
    DwSize text = SysStringSizeWithFontMinFontSize(_title, font, 22, &fitted, outlineWidth - 20 - 100,
                                                   TyLineBreakMode::truncateTail);
    // Drawing takes no size of its own, so the font must be made again at the fitted size, or the
    // text would outgrow the box measured for it.
    if (Ref<SysFont> shrunk = _theme->font(LDThemeFont::gameHeaderFontOfSize, fitted))
        font = shrunk;
    else
        font = font->fontWithSize(fitted);
    if (Ref<SysColor> color = _theme->color(LDThemeColor::labelColor))
        color->set();
    SysStringDrawInRect(_title, {20, std::floor((size.height - text.height) * 0.5), text.width, text.height}, font,
                        TyLineBreakMode::truncateTail);
}

} // namespace ludora
