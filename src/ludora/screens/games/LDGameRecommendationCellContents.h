#pragma once

#include "ludora/screens/games/LDPurchasableGameCellContents.h"

namespace ludora {

/// A game on sale recommended to the player, with the reason in place of the artist.
class LDGameRecommendationCellContents : public LDPurchasableGameCellContents {
public:
    using LDPurchasableGameCellContents::LDPurchasableGameCellContents;

    /// In the shared theme.
    static Ref<LDGameRecommendationCellContents> gameRecommendationCellContents();

    const std::optional<std::string>& reasonForRecommending() const { return _reasonForRecommending; }
    void setReasonForRecommending(std::optional<std::string> reason);

    void updateLines() override;
    void prepareForReuse() override;

private:
    std::optional<std::string> _reasonForRecommending;
};

} // namespace ludora
