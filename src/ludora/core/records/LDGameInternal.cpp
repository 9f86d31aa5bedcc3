#include "ludora/core/records/LDGameInternal.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDGameInternal::recordTable() {
    static const auto* table =
        new LDRecordTable(LDRecordTable()
                              .field("bundleIdentifier", &LDGameInternal::bundleIdentifier)
                              .field("bundleVersion", &LDGameInternal::bundleVersion)
                              .field("tolvID", &LDGameInternal::tolvID)
                              .field("externalVersion", &LDGameInternal::externalVersion)
                              .field("name", &LDGameInternal::name)
                              .field("prerendered", &LDGameInternal::prerendered)
                              .field("supportsLeaderboards", &LDGameInternal::supportsLeaderboards)
                              .field("hasAggregateLeaderboard", &LDGameInternal::hasAggregateLeaderboard)
                              .field("numberOfCategories", &LDGameInternal::numberOfCategories)
                              .field("defaultCategory", &LDGameInternal::defaultCategory)
                              .field("supportsAchievements", &LDGameInternal::supportsAchievements)
                              .field("numberOfAchievements", &LDGameInternal::numberOfAchievements)
                              .field("maxAchievementPoints", &LDGameInternal::maxAchievementPoints)
                              .field("supportsMultiplayer", &LDGameInternal::supportsMultiplayer)
                              .field("icons", &LDGameInternal::icons)
                              .field("valid", &LDGameInternal::valid)
                              .field("installed", &LDGameInternal::installed));
    return *table;
}

bool LDGameInternal::isEqual(const SysObject& other) const {
    const auto* game = dynamic_cast<const LDGameInternal*>(&other);
    return game && bundleIdentifier && game->bundleIdentifier && *bundleIdentifier == *game->bundleIdentifier;
}

std::size_t LDGameInternal::hash() const {
    return bundleIdentifier ? std::hash<std::string>{}(*bundleIdentifier) : 0;
}

SysDictionary LDGameInternal::serverRepresentation() const {
    SysDictionary descriptor;
    if (!bundleIdentifier)
        return descriptor;
    descriptor["bundle-id"] = *bundleIdentifier;
    if (!bundleVersion)
        return descriptor;
    descriptor["bundle-version"] = *bundleVersion;
    if (!tolvID)
        return descriptor;
    descriptor["tolv-id"] = *tolvID;
    if (!externalVersion)
        return descriptor;
    descriptor["external-version"] = *externalVersion;
    return descriptor;
}

std::string LDGameInternal::description() const {
    return LDRecordClass::description() +
           SysFormat(" { %@:%@; %@:%@;  %@} ", bundleIdentifier, bundleVersion, tolvID, externalVersion, name);
}

} // namespace ludora
