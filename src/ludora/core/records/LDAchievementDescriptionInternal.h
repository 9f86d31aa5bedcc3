#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The fixed description of an achievement.
class LDAchievementDescriptionInternal
    : public LDRecordClass<LDAchievementDescriptionInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// The booleans' getters; archives and key-value access use the field names.
    bool isHidden() const { return hidden; }

    std::string description() const override;

    std::optional<std::string> identifier;
    std::optional<std::string> title;
    std::optional<std::string> achievedDescription;   // shown once earned
    std::optional<std::string> unachievedDescription; // shown before
    std::uint32_t maximumPoints = 0;
    bool hidden = false;                // not shown until earned
    std::optional<SysDictionary> icons; // style key to image URL text
};

} // namespace ludora
