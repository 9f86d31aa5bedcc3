#include "ludora/core/records/LDGameRecordInternal.h"

#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDGameRecordInternal::recordTable() {
    static const auto* table =
        new LDRecordTable(LDRecordTable()
                              .field("game", &LDGameRecordInternal::game)
                              .field("lastPlayedDate", &LDGameRecordInternal::lastPlayedDate)
                              .field("purchaseDate", &LDGameRecordInternal::purchaseDate)
                              .field("achievements", &LDGameRecordInternal::achievements)
                              .field("achievementPoints", &LDGameRecordInternal::achievementPoints)
                              .field("rank", &LDGameRecordInternal::rank)
                              .field("maxRank", &LDGameRecordInternal::maxRank)
                              .field("friendRank", &LDGameRecordInternal::friendRank)
                              .field("maxFriendRank", &LDGameRecordInternal::maxFriendRank)
                              .field("score", &LDGameRecordInternal::score)
                              .field("rating", &LDGameRecordInternal::rating)
                              .field("categoryID", &LDGameRecordInternal::categoryID)
                              .field("valid", &LDGameRecordInternal::valid));
    return *table;
}

std::string LDGameRecordInternal::description() const {
    return LDRecordClass::description() + SysFormat(" { game: %@, lastPlayer :%@, purchased: %@ } ", game,
                                                    LDDescriptionHidingSecrets(lastPlayedDate),
                                                    LDDescriptionHidingSecrets(purchaseDate));
}

} // namespace ludora
