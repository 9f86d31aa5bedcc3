#include "ludora/players/requests/LDSubmitScoreDataRequest.h"

#include "ludora/core/LDServerTimestamp.h"
#include "ludora/players/LDRecordCopy.h"
#include "ludora/players/LDScore.h"
#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

void LDSubmitScoreDataRequest::setScore(const Ref<LDScore>& value) {
    score = value ? LDRecordCopy(value->internal()) : nullptr;
}

std::optional<SysDictionary> LDSubmitScoreDataRequest::request() const {
    if (!score)
        return SysDictionary{};
    // The context is the game's unsigned number; the wire carries it signed.
    return LDBodyUntilAbsent({{"score-value", score->value},
                              {"timestamp", _ldServerTimestampNow()},
                              {"category", score->category},
                              {"context", static_cast<std::int64_t>(score->context)}});
}

} // namespace ludora
