#include "ludora/players/LDGameRecommendation.h"

#include "ludora/players/requests/LDMarkGameRecommendationsAsViewedDataRequest.h"

namespace ludora {

LDGameRecommendation::LDGameRecommendation(Ref<LDGameRecommendationInternal> internal)
    : _internal(internal ? std::move(internal) : LDGameRecommendationInternal::internalRepresentation())
    , _game(make<LDGame>(_internal->game)) {}

namespace {

void mark(const std::vector<Ref<LDGameRecommendation>>& recommendations, bool viewed, std::function<void()> complete) {
    auto request = make<LDMarkGameRecommendationsAsViewedDataRequest>();
    request->recommendations = recommendations;
    request->viewed = viewed;
    request->setCompletionBlock([complete = std::move(complete)](const Ref<LDResponse>&) {
        if (complete)
            complete();
    });
    request->send();
}

} // namespace

void LDGameRecommendation::markGameRecommendationsDisplayedComplete(
    const std::vector<Ref<LDGameRecommendation>>& recommendations, std::function<void()> complete) {
    mark(recommendations, false, std::move(complete));
}

void LDGameRecommendation::markGameRecommendationsViewedComplete(
    const std::vector<Ref<LDGameRecommendation>>& recommendations, std::function<void()> complete) {
    mark(recommendations, true, std::move(complete));
}

} // namespace ludora
