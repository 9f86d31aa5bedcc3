#include "ludora/core/records/LDAnswerClassRegistry.h"

#include "ludora/core/records/LDAchievementDescriptionInternal.h"
#include "ludora/core/records/LDAchievementInternal.h"
#include "ludora/core/records/LDAuthenticateResponse.h"
#include "ludora/core/records/LDFriendRecommendationInternal.h"
#include "ludora/core/records/LDFriendRequestInternal.h"
#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDGameRecommendationInternal.h"
#include "ludora/core/records/LDGameRecordInternal.h"
#include "ludora/core/records/LDLeaderboardCategoryInternal.h"
#include "ludora/core/records/LDLeaderboardInternal.h"
#include "ludora/core/records/LDLeaderboardResponse.h"
#include "ludora/core/records/LDPlayerEmailInternal.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/core/records/LDRecentMatchInternal.h"
#include "ludora/core/records/LDResponse.h"
#include "ludora/core/records/LDScoreInternal.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/core/records/LDTopGameInternal.h"
#include "ludora/core/records/LDTurnBasedMatchInternal.h"
#include "ludora/core/records/LDTurnBasedParticipantInternal.h"

namespace ludora {

namespace {

template <class Record> void add(SysClassRegistry& registry) {
    registry.add(Record::internalRepresentation()->className(), [] { return Record::internalRepresentation(); });
}

} // namespace

const SysClassRegistry& LDAnswerClassRegistry() {
    static const auto* registry = [] {
        auto* classes = new SysClassRegistry();
        add<LDResponse>(*classes);
        add<LDAuthenticateResponse>(*classes);
        add<LDLeaderboardResponse>(*classes);
        add<LDStoreBagResponse>(*classes);
        add<LDGameInternal>(*classes);
        add<LDGameRecordInternal>(*classes);
        add<LDPlayerInternal>(*classes);
        add<LDPlayerEmailInternal>(*classes);
        add<LDAchievementDescriptionInternal>(*classes);
        add<LDAchievementInternal>(*classes);
        add<LDLeaderboardCategoryInternal>(*classes);
        add<LDLeaderboardInternal>(*classes);
        add<LDScoreInternal>(*classes);
        add<LDFriendRecommendationInternal>(*classes);
        add<LDFriendRequestInternal>(*classes);
        add<LDGameRecommendationInternal>(*classes);
        add<LDTopGameInternal>(*classes);
        add<LDRecentMatchInternal>(*classes);
        add<LDTurnBasedMatchInternal>(*classes);
        add<LDTurnBasedParticipantInternal>(*classes);
        return classes;
    }();
    return *registry;
}

} // namespace ludora
