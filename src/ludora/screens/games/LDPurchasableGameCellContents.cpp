/*
 * Draws a row for a game on sale by feeding four text lines from two sources, the game and its
 * store item. Setting either one, or a refresh of expensive content, ends in setStoreItem, which
 * asks for layout only when the item really changed. updateLines then writes the texts, and the
 * drawing hook adjusts the room of the name and ratings lines just before they are drawn. The
 * price line's hidden flag is shared state: the confirmation rectangle and updateLines set it, and
 * the drawing hook reads it to size the name.
 */
#include "ludora/screens/games/LDPurchasableGameCellContents.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/store/SysStoreItem.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGame.h"
#include "ludora/screens/games/LDGameRowStyling.h"

#include <cmath>

namespace ludora {

Ref<LDPurchasableGameCellContents>
LDPurchasableGameCellContents::purchasableGameCellContentsWithTheme(const Ref<LDUITheme>& theme) {
    return makeRow<LDPurchasableGameCellContents>(theme, lineCount());
}

// The item is read from `game` before the move below empties the pointer, so these two calls must
// keep their order.
void LDPurchasableGameCellContents::setGame(Ref<LDGame> game) {
    setStoreItem(game ? game->storeItem() : nullptr);
    LDGameCellContents::setGame(std::move(game));
}

void LDPurchasableGameCellContents::setStoreItem(Ref<SysStoreItem> item) {
    // Compares pointers, not contents: the same item set again costs no layout, which lets
    // refreshExpensiveContent call this freely.
    if (item == _storeItem)
        return;
    _storeItem = std::move(item);
    setNeedsLayout();
}

void LDPurchasableGameCellContents::configureLines() {
    LDApplyPurchasableGameRowStyling(*this, SysScreen::isPad());
}

// Asks the game again for its store item, so one that the game gained after setGame reaches the
// row here.
void LDPurchasableGameCellContents::refreshExpensiveContent() {
    if (game())
        setStoreItem(game()->storeItem());
    LDGameCellContents::refreshExpensiveContent();
}

void LDPurchasableGameCellContents::prepareForReuse() {
    LDGameCellContents::prepareForReuse();
    setStoreItem(nullptr);
}

// A rectangle with width hides the price; one of zero width brings it back.
void LDPurchasableGameCellContents::setConfirmationButtonRect(const DwRect& rect) {
    LDGameCellContents::setConfirmationButtonRect(rect);
    if (Ref<LDTextElement> line = lineAtIndex(price))
        line->setHidden(rect.size.width > 0);
}

// Without a game nothing is touched, and without a store item only the name is written.
void LDPurchasableGameCellContents::updateLines() {
    if (!game())
        return;
    // Every line shows again, but the price stays hidden under a delete confirmation.
    for (const Ref<LDTextElement>& line : lines())
        line->setHidden(false);
    if (Ref<LDTextElement> line = lineAtIndex(price))
        line->setHidden(showingConfirmationButton());
    setTextForLine(game()->name(), name);
    if (!_storeItem)
        return;
    setTextForLine(_storeItem->artistName().value_or(""), artist);
    Ref<LDPreferences> preferences = LDPreferences::sharedPreferences();
    // With no preferences object the price is shown. Under an installation restriction the price
    // text is left unset, unless store demo mode is on.
    bool restricted =
        preferences && preferences->isAppInstallationRestricted() && !preferences->isStoreDemoModeEnabled();
    if (!restricted)
        setTextForLine(_storeItem->priceText(), price);
    std::int64_t count = _storeItem->userRatingCount();
    // A count of 0 or below gives the "no ratings" text, 1 the singular format, and 2 or more the
    // plural one with a grouped number.
    if (count <= 0)
        setTextForLine(LDLocalizedString("NO_USER_RATINGS"), ratings);
    else
        setTextForLine(
            SysFormat(LDLocalizedString(count == 1 ? "USER_RATING_COUNT_SINGULAR" : "USER_RATING_COUNT_PLURAL"),
                      LDFormattedStringWithGroupingFromInteger(count)),
            ratings);
}

// `rect` is changed in place. The ratings line starts 4 points after the stars: with stars 60
// wide, its x grows by 64. The name gives up the price's width plus 8: a 200 wide line beside a 40
// wide price keeps 152. A hidden price takes no room.
void LDPurchasableGameCellContents::drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool) {
    Ref<LDUITheme> theme = this->theme() ? this->theme() : LDUITheme::sharedTheme();
    if (index == ratings) {
        drawStoreRatingAtPoint(rect.origin);
        Ref<SysImage> stars = theme->image(LDThemeImage::ratingStarsBackgroundImage);
        rect.origin.x += (stars ? stars->size().width : 0) + 4;
    } else if (index == name) {
        Ref<LDTextElement> priceLine = lineAtIndex(price);
        if (priceLine && !priceLine->isHidden())
            rect.size.width -= SysStringSizeWithFont(priceLine->text(), priceLine->font()).width + 8;
    }
}

// Draws nothing while the ratings line has no text, so stars never stand without their count.
void LDPurchasableGameCellContents::drawStoreRatingAtPoint(DwPoint point) {
    Ref<LDTextElement> line = lineAtIndex(ratings);
    if (!line || !line->text() || line->text()->empty())
        return;
    Ref<DwContext> context = DwContext::current();
    Ref<LDUITheme> theme = this->theme() ? this->theme() : LDUITheme::sharedTheme();
    Ref<SysImage> background = theme->image(LDThemeImage::ratingStarsBackgroundImage);
    Ref<SysImage> foreground = theme->image(LDThemeImage::ratingStarsForegroundImage);
    if (!context)
        return;
    // The clip set for the lit stars would cut off whatever is drawn later, so the state is saved
    // here and restored at the end. The background goes first, while nothing is clipped yet.
    context->saveState();
    if (background)
        background->drawAtPointBlendModeAlpha(point, DwCompositeOperation::normal, 1.0);
    if (foreground) {
        // Rounds to one decimal: 0.74 becomes 7.4, then 7, then 0.7. With no store item the rating
        // is 0, the clip has no width and only the background shows.
        double rating = std::round((_storeItem ? _storeItem->averageUserRating() : 0) * 10) / 10;
        DwSize size = foreground->size();
        context->clipToRect({point.x, point.y, size.width * rating, size.height});
        foreground->drawAtPointBlendModeAlpha(point, DwCompositeOperation::normal, 1.0);
    }
    context->restoreState();
}

} // namespace ludora
