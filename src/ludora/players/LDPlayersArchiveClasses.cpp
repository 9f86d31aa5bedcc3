#include "ludora/players/LDPlayersArchiveClasses.h"

#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDScore.h"

namespace ludora {

const SysClassRegistry& LDPlayersArchiveClasses() {
    static const auto* registry = [] {
        auto* classes = new SysClassRegistry();
        classes->add("LDScore", [] { return make<LDScore>(Ref<LDScoreInternal>()); });
        classes->add("LDScoreInternal", [] { return LDScoreInternal::internalRepresentation(); });
        classes->add("LDAchievement", [] { return make<LDAchievement>(Ref<LDAchievementInternal>()); });
        classes->add("LDAchievementInternal", [] { return LDAchievementInternal::internalRepresentation(); });
        classes->add("LDAchievementDescription", [] { return make<LDAchievementDescription>(); });
        classes->add("LDAchievementDescriptionInternal",
                     [] { return LDAchievementDescriptionInternal::internalRepresentation(); });
        return classes;
    }();
    return *registry;
}

} // namespace ludora
