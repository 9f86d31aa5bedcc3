#include "ludora/core/records/LDPlayerInternal.h"

#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDPlayerInternal::recordTable() {
    static const auto* table =
        new LDRecordTable(LDRecordTable()
                              .field("playerID", &LDPlayerInternal::playerID)
                              .field("alias", &LDPlayerInternal::alias)
                              .field("status", &LDPlayerInternal::status)
                              .field("lastSeenDate", &LDPlayerInternal::lastSeenDate)
                              .field("quelboAccount", &LDPlayerInternal::quelboAccount)
                              .field("validPieces", &LDPlayerInternal::validPieces)
                              .field("accountName", &LDPlayerInternal::accountName)
                              .field("underage", &LDPlayerInternal::underage)
                              .field("findable", &LDPlayerInternal::findable)
                              .field("photoPending", &LDPlayerInternal::photoPending)
                              .field("firstName", &LDPlayerInternal::firstName)
                              .field("lastName", &LDPlayerInternal::lastName)
                              .field("numberOfFriends", &LDPlayerInternal::numberOfFriends)
                              .field("numberOfFriendsInCommon", &LDPlayerInternal::numberOfFriendsInCommon)
                              .field("numberOfGames", &LDPlayerInternal::numberOfGames)
                              .field("numberOfGamesInCommon", &LDPlayerInternal::numberOfGamesInCommon)
                              .field("numberOfAchievements", &LDPlayerInternal::numberOfAchievements)
                              .field("numberOfAchievementPoints", &LDPlayerInternal::numberOfAchievementPoints)
                              .field("lastPlayedDate", &LDPlayerInternal::lastPlayedDate)
                              .field("lastPlayedGame", &LDPlayerInternal::lastPlayedGame)
                              .field("emailAddresses", &LDPlayerInternal::emailAddresses)
                              .field("photos", &LDPlayerInternal::photos)
                              .field("friends", &LDPlayerInternal::friends));
    return *table;
}

SysDictionary LDPlayerInternal::serverRepresentation() const {
    SysDictionary representation;
    for (const auto& field : table().fields()) {
        SysValue value = field.get(*this);
        if (!value.isNull())
            representation.emplace(field.key, std::move(value));
    }
    return representation;
}

std::string LDPlayerInternal::description() const {
    SysValue friendList = LDFieldCoding<decltype(friends)>::toValue(friends);
    return LDRecordClass::description() + SysFormat(" { playerID: %@, alias :%@, status: %@, friends: %@ }", playerID,
                                                    alias, status, LDDescriptionHidingSecrets(friendList));
}

} // namespace ludora
