#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/core/records/LDScoreInternal.h"

namespace ludora {

class LDScore;

/// One score of the local player, sent with the time of sending.
class LDSubmitScoreDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-submit-score"; }
    /// Without a category, neither category nor context.
    std::optional<SysDictionary> request() const override;

    /// Takes a copy of the score as it is now: a report sends the score of its call.
    void setScore(const Ref<LDScore>& score);

    Ref<LDScoreInternal> score;
};

} // namespace ludora
