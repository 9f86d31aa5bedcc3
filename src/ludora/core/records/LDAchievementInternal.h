#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The local player's progress on one achievement.
class LDAchievementInternal : public LDRecordClass<LDAchievementInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    std::string description() const override;

    std::optional<std::string> identifier;
    std::optional<SysDate> lastReportedDate;
    double percentComplete = 0; // a percentage; 100 or more is complete
};

} // namespace ludora
