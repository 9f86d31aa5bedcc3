#pragma once

#include "ludora/core/records/LDGameRecommendationInternal.h"
#include "ludora/players/LDGame.h"

#include <functional>
#include <vector>

namespace ludora {

/// A game that the service recommends to the local player, and why.
class LDGameRecommendation : public SysObject {
public:
    /// Over `internal`, or an empty record; its game is made from the record's game (an empty game without one).
    explicit LDGameRecommendation(Ref<LDGameRecommendationInternal> internal = nullptr);

    /// Tells the service that the recommendations were shown. `complete` runs on the main queue
    /// once the service has answered, whatever the answer.
    static void markGameRecommendationsDisplayedComplete(const std::vector<Ref<LDGameRecommendation>>& recommendations,
                                                         std::function<void()> complete);
    /// Tells the service that the player looked at the recommendations.
    static void markGameRecommendationsViewedComplete(const std::vector<Ref<LDGameRecommendation>>& recommendations,
                                                      std::function<void()> complete);

    const Ref<LDGameRecommendationInternal>& internal() const { return _internal; }
    void setInternal(Ref<LDGameRecommendationInternal> internal) { _internal = std::move(internal); }
    const Ref<LDGame>& game() const { return _game; }
    void setGame(Ref<LDGame> game) { _game = std::move(game); }
    const std::optional<std::string>& reason() const { return _internal->reason; }
    const std::optional<std::string>& engineID() const { return _internal->engineID; }

private:
    Ref<LDGameRecommendationInternal> _internal;
    Ref<LDGame> _game;
};

} // namespace ludora
