#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One score.
class LDScoreInternal : public LDRecordClass<LDScoreInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    std::string description() const override;

    std::optional<std::string> playerID;
    std::optional<std::string> category;
    std::uint32_t rank = 0; // 1 for the best
    std::int64_t value = 0;
    std::optional<std::string> formattedValue; // as the service formats it
    std::optional<SysDate> date;
    std::uint64_t context = 0; // the game's own value carried with the score
};

} // namespace ludora
