#pragma once

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDInternalRepresentation.h"
#include "ludora/core/records/LDScoreInternal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One player's history with one game.
class LDGameRecordInternal : public LDRecordClass<LDGameRecordInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// The booleans' getters; archives and key-value access use the field names.
    bool isValid() const { return valid; }

    std::string description() const override;

    Ref<LDGameInternal> game;
    std::optional<SysDate> lastPlayedDate;
    std::optional<SysDate> purchaseDate;
    std::uint32_t achievements = 0;        // achievements earned
    std::uint32_t achievementPoints = 0;   // points earned
    std::uint32_t rank = 0;                // the player's overall rank
    std::uint32_t maxRank = 0;             // number of ranked players
    std::uint32_t friendRank = 0;          // rank among friends
    std::uint32_t maxFriendRank = 0;       // number of ranked friends
    Ref<LDScoreInternal> score;            // the player's score
    float rating = 0;                      // the player's rating of the game
    std::optional<std::string> categoryID; // the leaderboard category of the ranks and score
    bool valid = false;
};

} // namespace ludora
