#include "ludora/players/LDGameRecommendation.h"

namespace ludora {

LDGameRecommendation::LDGameRecommendation(Ref<LDGameRecommendationInternal> internal)
    : _internal(internal ? std::move(internal) : LDGameRecommendationInternal::internalRepresentation())
    , _game(make<LDGame>(_internal->game)) {}

} // namespace ludora
