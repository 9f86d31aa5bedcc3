#pragma once

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One recommended game.
class LDGameRecommendationInternal : public LDRecordClass<LDGameRecommendationInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    Ref<LDGameInternal> game;
    std::optional<std::string> reason;
    std::optional<std::string>
        engineID; // the recommending engine, sent back when the recommendation is dismissed or viewed
};

} // namespace ludora
