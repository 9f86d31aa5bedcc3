#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// A game; its bundle identifier is its identity.
class LDGameInternal : public LDRecordClass<LDGameInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// The booleans' getters; archives and key-value access use the field names.
    bool isPrerendered() const { return prerendered; }
    bool isValid() const { return valid; }
    bool isInstalled() const { return installed; }

    /// Equal to a game record with the same bundle identifier; one without bundle identifier equals nothing.
    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;
    /// The game descriptor that requests send: "bundle-id", "bundle-version", "tolv-id", "external-version",
    /// in this order, ending at the first of them that has no value.
    SysDictionary serverRepresentation() const;
    std::string description() const override;

    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> bundleVersion;    // its build version
    std::optional<std::int64_t> tolvID;          // its store item identifier
    std::optional<std::int64_t> externalVersion; // the store's external version identifier
    std::optional<std::string> name;             // display name
    bool prerendered = false;                    // its icon needs no added shine
    bool supportsLeaderboards = false;
    bool hasAggregateLeaderboard = false;
    std::uint32_t numberOfCategories = 0;       // leaderboard categories
    std::optional<std::string> defaultCategory; // the default leaderboard category
    bool supportsAchievements = false;
    std::uint32_t numberOfAchievements = 0;
    std::uint32_t maxAchievementPoints = 0;
    bool supportsMultiplayer = false;
    std::optional<SysDictionary> icons; // icon style key to image URL text
    bool valid = false;                 // the record is marked valid
    bool installed = false;             // the game is installed on the device
};

} // namespace ludora
