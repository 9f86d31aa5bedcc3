#pragma once

#include "ludora/core/records/LDResponse.h"
#include "ludora/core/records/LDScoreInternal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The answer of the leaderboard loads; its result is the leaderboard's heading.
class LDLeaderboardResponse : public LDRecordClass<LDLeaderboardResponse, LDResponse> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// A new empty answer.
    static Ref<LDLeaderboardResponse> response() { return make<LDLeaderboardResponse>(); }
    /// An empty answer that carries `error`.
    static Ref<LDLeaderboardResponse> responseWithError(Ref<SysError> error) {
        auto answer = response();
        answer->error = std::move(error);
        return answer;
    }

    std::string description() const override;

    std::optional<std::vector<Ref<LDScoreInternal>>> scores; // the scores of the requested range or players
    Ref<LDScoreInternal> localScore;                         // the local player's own
};

} // namespace ludora
