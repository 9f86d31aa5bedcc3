#pragma once

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDInternalRepresentation.h"
#include "ludora/core/records/LDPlayerEmailInternal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// A player; the local player's record also carries its account.
class LDPlayerInternal : public LDRecordClass<LDPlayerInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// The booleans' getters; archives and key-value access use the field names.
    bool isQuelboAccount() const { return quelboAccount; }
    bool isUnderage() const { return underage; }
    bool isFindable() const { return findable; }
    bool isPhotoPending() const { return photoPending; }

    /// Every field that has a value, under its key.
    SysDictionary serverRepresentation() const;
    std::string description() const override;

    std::optional<std::string> playerID;
    std::optional<std::string> alias;  // public nickname
    std::optional<std::string> status; // status message
    std::optional<SysDate> lastSeenDate;
    bool quelboAccount = false;             // an account that sign-in and the account screens treat apart
    std::uint32_t validPieces = 0;          // bit set of the valid profile pieces
    std::optional<std::string> accountName; // the local player's only
    bool underage = false;
    bool findable = false;     // others may find the player
    bool photoPending = false; // a new photo awaits approval
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::int32_t numberOfFriends = 0;
    std::int32_t numberOfFriendsInCommon = 0; // with the local player
    std::int32_t numberOfGames = 0;
    std::int32_t numberOfGamesInCommon = 0; // with the local player
    std::int32_t numberOfAchievements = 0;
    std::int32_t numberOfAchievementPoints = 0;
    std::optional<SysDate> lastPlayedDate;
    Ref<LDGameInternal> lastPlayedGame;
    std::optional<std::vector<Ref<LDPlayerEmailInternal>>> emailAddresses;
    std::optional<SysDictionary> photos;             // photo size key to image URL text
    std::optional<std::vector<std::string>> friends; // the friends' player identifiers
};

} // namespace ludora
