#pragma once

#include "ludora/screens/games/LDGameCellContents.h"

namespace ludora {

class SysStoreItem;

/// A game on sale: its artist, name, price and the store's rating stars with the number of ratings.
class LDPurchasableGameCellContents : public LDGameCellContents {
public:
    using LDGameCellContents::LDGameCellContents;

    static Ref<LDPurchasableGameCellContents> purchasableGameCellContentsWithTheme(const Ref<LDUITheme>& theme);
    static int lineCount() { return 4; }

    /// Takes the game's store item too.
    void setGame(Ref<LDGame> game) override;
    const Ref<SysStoreItem>& storeItem() const { return _storeItem; }
    void setStoreItem(Ref<SysStoreItem> item);

    void configureLines() override;
    void updateLines() override;
    void refreshExpensiveContent() override;
    void prepareForReuse() override;
    /// The price gives way to a delete confirmation.
    void setConfirmationButtonRect(const DwRect& rect) override;
    void drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool highlighted) override;
    /// The store's stars at `point`, the lit ones to the average rating, in tenths.
    void drawStoreRatingAtPoint(DwPoint point);

    enum Line : std::size_t { artist = 0, name = 1, price = 2, ratings = 3 };

private:
    Ref<SysStoreItem> _storeItem;
};

} // namespace ludora
