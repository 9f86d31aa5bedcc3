#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/core/records/LDLeaderboardResponse.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLeaderboardQuery.h"

namespace ludora {

class LDLeaderboard;

/// The scores of a leaderboard: a range of ranks, or the ranks of a list of players.
class LDGetLeaderboardDataRequest : public LDDataRequest {
public:
    LDResponseClass responseClass() const override { return LDResponseClassOf<LDLeaderboardResponse>(); }
    /// "ld-get-leaderboard-rank" for a list of players, else "ld-get-leaderboard".
    std::string key() const override;
    std::optional<SysDictionary> request() const override;

    /// The word of a time scope; none for a value without one.
    static std::optional<std::string> _timeScope(LDLeaderboardTimeScope scope);
    static std::optional<std::string> _playerScope(LDLeaderboardPlayerScope scope);

    /// Takes a copy of what the leaderboard asks for now.
    void setLeaderboard(const Ref<LDLeaderboard>& leaderboard);

    mutable Ref<LDGame> game; // the current game when unset
    LDLeaderboardQuery query;

protected:
    /// The player list, or the player scope, count and starting rank.
    void addRanks(SysDictionary& body) const;
};

} // namespace ludora
