/*
 * Adds a recommendation reason to the row for a game on sale. The base class writes its lines
 * first and the reason then overwrites the artist line, so the order in updateLines matters; with
 * no reason, the base text stays.
 */
#include "ludora/screens/games/LDGameRecommendationCellContents.h"

#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

Ref<LDGameRecommendationCellContents> LDGameRecommendationCellContents::gameRecommendationCellContents() {
    return makeRow<LDGameRecommendationCellContents>(LDUITheme::sharedTheme(), lineCount());
}

void LDGameRecommendationCellContents::setReasonForRecommending(std::optional<std::string> reason) {
    if (reason == _reasonForRecommending)
        return;
    _reasonForRecommending = std::move(reason);
    setNeedsLayout();
}

void LDGameRecommendationCellContents::updateLines() {
    LDPurchasableGameCellContents::updateLines();
    if (_reasonForRecommending)
        setTextForLine(_reasonForRecommending, artist);
}

void LDGameRecommendationCellContents::prepareForReuse() {
    // Cleared so that a reused row doesn't show the last game's reason.
    _reasonForRecommending.reset();
    LDPurchasableGameCellContents::prepareForReuse();
}

} // namespace ludora
