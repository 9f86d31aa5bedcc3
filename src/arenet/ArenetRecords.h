#pragma once

// The library's records as the service fills them, for whoever asks: a player
// as another player may see it, a game as a descriptor names it.

#include "ArenetAccounts.h"
#include "ArenetCall.h"
#include "ArenetGame.h"

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDPlayerInternal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ludora::arenet {

class ArenetService;

/// What a profile answer may hold, by flag. The local player always gets all of them.
namespace ArenetPieces {
inline constexpr std::uint32_t Identity = 1;   // identifier, alias, status, photos, last seen
inline constexpr std::uint32_t Social = 2;     // friend counts; real names for friends
inline constexpr std::uint32_t Statistics = 4; // games and achievements
inline constexpr std::uint32_t LastPlayed = 8; // the last game played and when
inline constexpr std::uint32_t Account = 16;   // account name, e-mail addresses, age: the player's own only
inline constexpr std::uint32_t All = 31;
} // namespace ArenetPieces

/// The photo sizes that a photo answers under.
inline constexpr const char* ArenetPhotoSizes[] = {"large", "list", "leaderboard", "detail", "pad-detail"};

class ArenetRecords {
public:
    // All of these read the database: call them with its lock held.

    static bool areFriends(ArenetService& service, std::int64_t account, std::int64_t other);
    static std::vector<std::int64_t> friendsOf(ArenetService& service, std::int64_t account);
    static std::vector<std::string> friendPlayerIDs(ArenetService& service, std::int64_t account);

    /// The player as `viewer` may see it: strangers get no real names, e-mail addresses or account facts.
    static Ref<LDPlayerInternal> player(ArenetService& service, const ArenetAccount& viewer,
                                        const ArenetAccount& subject, std::uint32_t pieces);
    /// The photo URLs of an account by size; none when it has no photo.
    static std::optional<SysDictionary> photos(ArenetService& service, std::int64_t account);

    /// The record of a known game; `version` is the bundle version that the caller named, `account` the player
    /// whose default leaderboard applies (0 for none).
    static Ref<LDGameInternal> game(ArenetService& service, const ArenetGame& game, const std::string& version,
                                    std::int64_t account);
    /// The record of a game that the service does not know: its identity, marked not valid.
    static Ref<LDGameInternal> unknownGame(const std::string& bundleID, const std::string& version);
    /// The same picture under each of `styles`; none without a picture.
    static std::optional<SysDictionary> icons(ArenetService& service, const std::optional<std::string>& picture,
                                              std::initializer_list<const char*> styles);

    /// The bundle identifier and version of the game descriptor in the body's `field`, else the calling game's.
    static std::pair<std::string, std::string> gameNamed(const ArenetCall& call, const char* field);
    /// The player that the body's `field` names (the caller when absent), when the caller may see that
    /// player's games: the player's own and friends'. Else nothing, and `refusal` says why.
    static std::optional<ArenetAccount> visiblePlayer(const ArenetCall& call, const char* field, ArenetAnswer* refusal);

    /// Marks the game played by the account now.
    static void notePlayed(ArenetService& service, std::int64_t account, const std::string& bundleID, double now);
};

} // namespace ludora::arenet
