#pragma once

#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysAlertView.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDGame;
class LDGameMatch;
class LDGameRecord;
class SysAttributedString;
class SysCache;
class SysColor;
class SysFont;
class SysImage;

/// The identifier of the anonymous player (a score or participant without identity).
inline constexpr const char* LDAnonymousPlayerID = "G: ANONYMOUS";
/// The identifier of the unknown player (an identifier that a load did not resolve).
inline constexpr const char* LDUnknownPlayerID = "";
/// Posted on the main queue, with the player as object, 0.1 s after the last of a burst of changes.
inline constexpr const char* LDPlayerDidChangeNotificationName = "LDPlayerDidChangeNotificationName";
/// The tag of the alert that offers a friend request to one player, with its message in its first field.
inline constexpr int LDPlayerFriendRequestAlertTag = 101;
/// The key of a player's invite status in the player-status message between matchmaker screens.
inline constexpr const char* LDInviteStatusKey = "LDInviteStatusKey";

// Keys of a player record's photos.
inline constexpr const char* LDPhotoSmallKey = "list";
inline constexpr const char* LDPhotoNormalKey = "large";
inline constexpr const char* LDPhotoLeaderboardKey = "leaderboard";
inline constexpr const char* LDPhotoListKey = "list";
inline constexpr const char* LDPhotoDetailKey = "detail";
inline constexpr const char* LDPhotoDetailPadKey = "pad-detail";

/// The size of a photo; any value not listed is the detail size.
enum LDPhotoSize : std::int32_t {
    LDPhotoSizeSmall = 0,
    LDPhotoSizeNormal = 1,
    LDPhotoSizeLeaderboard = 65536,
    LDPhotoSizeList = 65537,
};

/// The counts of a player's record.
struct LDPlayerStats {
    std::int32_t numberOfFriends = 0;
    std::int32_t numberOfFriendsInCommon = 0;
    std::int32_t numberOfGames = 0;
    std::int32_t numberOfGamesInCommon = 0;
    std::int32_t numberOfAchievements = 0;
    std::int32_t numberOfAchievementPoints = 0;
};

/// A player of the service: a wrapper over its record. Scores and matches name players by identifier; a game
/// loads the players themselves (their aliases, for a board) with `loadPlayersForIdentifiersWithCompletionHandler`.
/// Players are used on the main thread; every handler runs once, on the main queue, unless it says otherwise.
/// A player answers, as its delegate, the alert of tag `LDPlayerFriendRequestAlertTag` that a game shows to
/// offer this player a friend request.
class LDPlayer : public SysObject, public SysAlertViewDelegate {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;
    /// None when no identifier was asked for (with error 17).
    using PlayersHandler =
        std::function<void(const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>& error)>;
    using IdentifiersHandler =
        std::function<void(const std::optional<std::vector<std::string>>& identifiers, const Ref<SysError>& error)>;
    using MatchesHandler =
        std::function<void(const std::optional<std::vector<Ref<LDGameMatch>>>& matches, const Ref<SysError>& error)>;
    using GameRecordsHandler =
        std::function<void(const std::optional<std::vector<Ref<LDGameRecord>>>& records, const Ref<SysError>& error)>;
    using ImageHandler = std::function<void(const Ref<SysImage>& image, const Ref<SysError>& error)>;

    /// A player over `internal`, or over a new empty record.
    explicit LDPlayer(Ref<LDPlayerInternal> internal = nullptr);
    ~LDPlayer() override;

    // The process's players.
    /// A memory cache of players by identifier, for the screens.
    static SysCache& sharedCache();
    static Ref<LDPlayer> anonymousPlayer();
    static Ref<LDPlayer> unknownPlayer();
    /// One player per identifier, in order (the same object for a repeated one; the unknown player
    /// where the service knew none), in one request whose pieces always include flag 1. No real
    /// identifier answers error 17 without a request.
    static void loadPlayersForIdentifiersWithPiecesWithCompletionHandler(const std::vector<std::string>& identifiers,
                                                                         std::uint32_t pieces, PlayersHandler handler);
    static void loadPlayersForIdentifiersWithCompletionHandler(const std::vector<std::string>& identifiers,
                                                               PlayersHandler handler) {
        loadPlayersForIdentifiersWithPiecesWithCompletionHandler(identifiers, 1, std::move(handler));
    }
    /// The key of `size` in a record's photos.
    static std::string photoKeyForSize(std::int32_t size);

    // The record.
    const Ref<LDPlayerInternal>& internal() const { return _internal; }
    /// Installs `internal` (none gives an empty record) and rebuilds the last-played game.
    virtual void setInternal(Ref<LDPlayerInternal> internal);

    /// Safe off the main thread (requests read it as they build their bodies).
    virtual std::optional<std::string> playerID() const;
    virtual std::optional<std::string> alias() const { return _internal->alias; }
    void setAlias(std::optional<std::string> alias) { _internal->alias = std::move(alias); }
    const std::optional<std::string>& status() const { return _internal->status; }
    /// Writes the record; the local player sends the status to the service.
    virtual void setStatus(std::optional<std::string> status) { _internal->status = std::move(status); }
    const std::optional<std::string>& firstName() const { return _internal->firstName; }
    const std::optional<std::string>& lastName() const { return _internal->lastName; }
    const std::optional<SysDate>& lastSeenDate() const { return _internal->lastSeenDate; }
    const std::optional<SysDate>& lastPlayedDate() const { return _internal->lastPlayedDate; }
    std::uint32_t validPieces() const { return _internal->validPieces; }
    std::uint32_t numberOfFriends() const { return static_cast<std::uint32_t>(_internal->numberOfFriends); }
    LDPlayerStats stats() const;

    // What kind of player.
    virtual bool isLocalPlayer() const { return false; }
    virtual bool isAnonymousPlayer() const { return false; }
    virtual bool isUnknownPlayer() const { return false; }
    /// Whether the local player counts this player among its friends.
    virtual bool isFriend() const;
    /// The profile pieces worth loading for a detail view: 3 for a friend, else 1.
    virtual std::uint32_t detailPieces() const { return isFriend() ? 3 : 1; }

    // Identity: by identifier; a player without one equals nothing, itself included.
    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    std::optional<std::string> cacheKey() const { return playerID(); }

    // E-mail.
    /// The first address of the record, if any.
    std::optional<std::string> email() const;
    /// The record's addresses, in order; none when it has none.
    std::optional<std::vector<Ref<LDPlayerEmailInternal>>> emails() const;

    // Names.
    /// The address-book style name of the first name and, when asked, the last name.
    std::string identifiableNameIncludingSurname(bool includingSurname) const;
    /// The identifiable name when asked for and known, else the alias (quoted when asked).
    virtual std::optional<std::string> displayNameWithIdentifiableNameQuoteAlias(bool identifiableName,
                                                                                 bool quoteAlias) const;
    std::optional<std::string> displayName() const { return displayNameWithIdentifiableNameQuoteAlias(true, true); }
    /// The full name, or the alias, trimmed of white space.
    virtual std::optional<std::string> sortName() const;

    // Names as styled text for the library's text renderer, in the theme's bold title font and label colours.
    /// The quoted alias, or the identifiable name when asked for and known.
    virtual Ref<SysAttributedString> attributedDisplayNameWithIdentifiableName(bool identifiableName) const;
    Ref<SysAttributedString> attributedDisplayName() const { return attributedDisplayNameWithIdentifiableName(true); }
    /// `text` (a quoted alias) styled so that a cut still ends with the closing quote; none for no text.
    static Ref<SysAttributedString> quotedAliasWithFontForeColorShadowColor(const std::string& text,
                                                                            const Ref<SysFont>& font,
                                                                            const Ref<SysColor>& foreColor,
                                                                            const Ref<SysColor>& shadowColor);
    /// `text` styled the same way, cut with the plain truncation symbol.
    static Ref<SysAttributedString>
    attributedIdentifiableNameWithFontForeColorShadowColor(const std::string& text, const Ref<SysFont>& font,
                                                           const Ref<SysColor>& foreColor,
                                                           const Ref<SysColor>& shadowColor);

    // Photos.
    std::optional<std::string> photoURLForSize(std::int32_t size) const;
    bool hasPhoto() const;
    /// Runs `handler` at once, on this thread, with the number of photos.
    void photoCountWithCompletionHandler(const std::function<void(std::uint32_t count)>& handler) const;
    /// The photo of `size`; (none, error 3) without an address for it or when none loads.
    void loadPhotoForSizeWithCompletionHandler(std::int32_t size, ImageHandler handler);

    // Loads.
    /// Reloads the record with `pieces`; error 8 for a player without identifier.
    virtual void loadProfilePiecesWithCompletionHandler(std::uint32_t pieces, ErrorHandler handler);
    /// Loads the friends' identifiers into `friends` (also when it fails).
    void loadFriendIDsWithCompletionHandler(IdentifiersHandler handler);
    void loadFriendsAsPlayersWithCompletionHandler(PlayersHandler handler) {
        loadCommonFriendsProfilePiecesAsPlayersWithCompletionHandler(false, 2, std::move(handler));
    }
    /// The friends (in common with the local player when asked) as players loaded with `pieces`.
    void loadCommonFriendsProfilePiecesAsPlayersWithCompletionHandler(bool commonFriends, std::uint32_t pieces,
                                                                      PlayersHandler handler);

    /// At most 20 matches of the last 30 days in `game`, with this player unless it is the local one.
    void loadRecentMatchesForGameBlock(const Ref<LDGame>& game, MatchesHandler handler);
    void loadGamesPlayed(GameRecordsHandler handler) {
        loadGamesPlayedIncludingInstalledGamesCompletionHandler(false, std::move(handler));
    }
    void loadGamesPlayedIncludingInstalledGamesCompletionHandler(bool includeInstalledGames,
                                                                 GameRecordsHandler handler);
    /// The played games with this player's achievements in each.
    void loadGamesPlayedDetailsWithCompletionHandler(GameRecordsHandler handler);

    // Friend requests of this player.
    void acceptFriendRequestForHandleWithCompletionHandler(const std::optional<std::string>& handle,
                                                           ErrorHandler handler);
    void declineFriendRequest(ErrorHandler handler);
    /// Asks the local player to send this player a friend request, after the user confirms.
    void sendFriendRequestWithMessageWithCompletionHandler(const std::optional<std::string>& message,
                                                           ErrorHandler handler);

    /// The friend-request alert's answer: with tag `LDPlayerFriendRequestAlertTag` and a button other than
    /// its cancel button, the local player sends this player a friend request with the text of the alert's
    /// first field as its message, without a handler. Other alerts and the cancel button do nothing.
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) override;

    /// Announces a change of the record: one notice 0.1 s after the last of a burst of calls.
    void postChangeNotification();

    // Plain fields.
    std::int32_t inviteStatus() const { return _inviteStatus; }
    void setInviteStatus(std::int32_t status) { _inviteStatus = status; }
    /// The identifiers of the last friend-identifier load; none until one answered.
    const std::optional<std::vector<std::string>>& friends() const { return _friends; }
    virtual void setFriends(std::optional<std::vector<std::string>> friends) { _friends = std::move(friends); }
    const Ref<LDGame>& lastPlayedGame() const { return _lastPlayedGame; }
    void setLastPlayedGame(Ref<LDGame> game) { _lastPlayedGame = std::move(game); }

private:
    Ref<LDPlayerInternal> _internal; // replaced on the main thread only, under the lock
    mutable std::mutex _internalLock;
    std::int32_t _inviteStatus = 0;
    std::optional<std::vector<std::string>> _friends;
    Ref<LDGame> _lastPlayedGame;
    SysTimerHandle _changeNotice;
};

} // namespace ludora
