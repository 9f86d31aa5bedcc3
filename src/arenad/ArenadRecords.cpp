/*
 * Describes which record class stands behind each part of the service's answers and turns decoded
 * maps into those records. A table leads from a request key to the response class to make and the
 * kinds of its result and fields. The kinds form a graph, linked by pointers, that says which keys
 * of a record hold further records. Conversion follows that graph recursively. The table and the
 * kinds are built on first use and never freed, so references and pointers to them stay valid.
 */
#include "ArenadRecords.h"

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
#include "ludora/core/records/LDScoreInternal.h"
#include "ludora/core/records/LDTopGameInternal.h"
#include "ludora/core/records/LDTurnBasedMatchInternal.h"
#include "ludora/core/records/LDTurnBasedParticipantInternal.h"

#include <map>

namespace ludora::arenad {

namespace {

// Wraps a class's static factory in a std::function, so that record classes chosen by template can
// sit side by side in tables and be made at run time.
template <class R> std::function<Ref<LDInternalRepresentation>()> maker() {
    return [] {
        return R::internalRepresentation();
    };
}

// Members point at their siblings by address, so the one instance must stay where it was built: a
// copy's pointers would still lead into the original. A kind that is absent from a nested list has
// its value passed on unconverted.
struct Kinds {
    ArenadRecordKind game{maker<LDGameInternal>()};
    ArenadRecordKind email{maker<LDPlayerEmailInternal>()};
    // For a player, a map under "lastPlayedGame" becomes a game record and each map in an
    // "emailAddresses" array becomes an email record.
    ArenadRecordKind player{maker<LDPlayerInternal>(), {{"lastPlayedGame", &game}, {"emailAddresses", &email}}};
    ArenadRecordKind score{maker<LDScoreInternal>()};
    ArenadRecordKind leaderboard{maker<LDLeaderboardInternal>()};
    ArenadRecordKind category{maker<LDLeaderboardCategoryInternal>()};
    ArenadRecordKind gameRecord{maker<LDGameRecordInternal>(), {{"game", &game}, {"score", &score}}};
    ArenadRecordKind achievement{maker<LDAchievementInternal>()};
    ArenadRecordKind description{maker<LDAchievementDescriptionInternal>()};
    ArenadRecordKind friendRequest{maker<LDFriendRequestInternal>()};
    ArenadRecordKind friendRecommendation{maker<LDFriendRecommendationInternal>()};
    ArenadRecordKind gameRecommendation{maker<LDGameRecommendationInternal>(), {{"game", &game}}};
    ArenadRecordKind recentMatch{maker<LDRecentMatchInternal>(), {{"game", &game}}};
    ArenadRecordKind topGame{maker<LDTopGameInternal>(), {{"game", &game}}};
    ArenadRecordKind participant{maker<LDTurnBasedParticipantInternal>()};
    ArenadRecordKind turnBasedMatch{maker<LDTurnBasedMatchInternal>(), {{"participants", &participant}}};
};
// Built once and shared, so every user of a kind sees the same object and address.
const Kinds& kinds() {
    static const auto* all = new Kinds;
    return *all;
}

template <class A> std::function<Ref<LDResponse>()> answer() {
    return [] {
        return A::response();
    };
}

// std::less<> lets the table be searched with a string_view directly, without building a
// std::string for each lookup.
const std::map<std::string, ArenadAnswerShape, std::less<>>& shapes() {
    static const auto* table = [] {
        const Kinds& k = kinds();
        // For answers that need only the basic response class and one kind of result; whether the
        // result is a single map or a list is settled during conversion.
        auto plain = [](const ArenadRecordKind* result) {
            return ArenadAnswerShape{answer<LDResponse>(), result};
        };
        // The three leaderboard requests share this shape, and each entry gets its own copy.
        // Scores are converted in both the list and the player's own "localScore".
        ArenadAnswerShape board{
            answer<LDLeaderboardResponse>(), &k.leaderboard, {{"scores", &k.score}, {"localScore", &k.score}}};
        // A null kind beside a field name marks a value that stays as the service sent it, such as
        // "sandboxed"; "game" in the same answer becomes a record. A new request whose answer
        // holds records needs an entry here, or its maps stay plain.
        auto* shapes = new std::map<std::string, ArenadAnswerShape, std::less<>>{
            {"ld-authenticate-user",
             {answer<LDAuthenticateResponse>(),
              &k.player,
              {{"accountName", nullptr},
               {"game", &k.game},
               {"alertDictionary", nullptr},
               {"sandboxed", nullptr},
               {"loginDisabled", nullptr},
               {"shouldUsePipelining", nullptr}}}},
            {"ld-get-profile-info", plain(&k.player)},
            {"ld-get-incoming-friend-requests", plain(&k.friendRequest)},
            {"ld-accept-friend-request", plain(&k.friendRequest)},
            {"ld-reject-friend-request", plain(&k.friendRequest)},
            {"ld-remove-friend", plain(&k.friendRequest)},
            {"ld-get-friend-recommendations", plain(&k.friendRecommendation)},
            {"ld-get-game-recommendations", plain(&k.gameRecommendation)},
            {"ld-get-leaderboard", board},
            {"ld-get-leaderboard-rank", board},
            {"ld-get-achievement-leaderboard", board},
            {"ld-get-leaderboard-categories", plain(&k.category)},
            {"ld-get-games-played-descriptor", plain(&k.gameRecord)},
            {"ld-get-games-played-descriptors-with-achievements", plain(&k.gameRecord)},
            {"ld-get-games-played", plain(&k.gameRecord)},
            {"ld-get-game-metadata", plain(&k.game)},
            {"ld-get-recently-matched", plain(&k.recentMatch)},
            {"ld-get-friends-who-played-game", plain(&k.recentMatch)},
            {"ld-get-player-achievements", plain(&k.achievement)},
            {"ld-get-game-achievements", plain(&k.description)},
            {"ld-get-top-game-list", plain(&k.topGame)},
            // Only the match loads answer records; creating a match answers {"session-id"} and the event
            // fetch {"match-id", "command"}, plain maps that records would drop.
            {"ld-tb-find-sessions", plain(&k.turnBasedMatch)},
            {"ld-tb-get-session", plain(&k.turnBasedMatch)},
            // The accepted invitation is a plain map that the library reads as it is, but its inviter is a
            // player record: the invited screen draws the inviter's row from it.
            {"ld-get-accepted-invite", {answer<LDResponse>(), nullptr, {}, {{"originatorPlayer", &k.player}}}},
        };
        return shapes;
    }();
    return *table;
}

// Makes an empty record and fills it key by key. With the kind for a recent match, "game" is first
// converted to a game record through ArenadRecordsFromValue, while the other keys are set with
// their values as they came.
Ref<LDInternalRepresentation> recordFromMap(const SysDictionary& map, const ArenadRecordKind& kind) {
    Ref<LDInternalRepresentation> record = kind.make();
    for (const auto& [key, value] : map) {
        // Stays null for a key without a nested kind, and the value is then set unconverted.
        const ArenadRecordKind* nested = nullptr;
        for (const auto& [field, of] : kind.nested)
            if (field == key)
                nested = of;
        // Keys that the class does not list are the service's own; they are left out.
        record->setValueForKey(nested ? ArenadRecordsFromValue(value, nested) : value, key);
    }
    return record;
}

} // namespace

// A key without an entry gets the plain shape: an ordinary response with no record kind. The
// answer is a reference to a permanent object, so callers may keep it.
const ArenadAnswerShape& ArenadAnswerShapeForKey(std::string_view key) {
    static const auto* plain = new ArenadAnswerShape{answer<LDResponse>()};
    auto found = shapes().find(key);
    return found == shapes().end() ? *plain : found->second;
}

// The value's form decides: a map becomes one record, an array is converted item by item with the
// same kind, and anything else is returned unchanged. An array of a map, a text and a map gives a
// record, the same text and a record, so order and length are kept. An empty array stays empty.
SysValue ArenadRecordsFromValue(const SysValue& value, const ArenadRecordKind* kind) {
    if (!kind)
        return value;
    if (const SysDictionary* map = value.dictionary())
        return SysValue(recordFromMap(*map, *kind));
    if (const SysArray* items = value.array()) {
        SysArray records;
        records.reserve(items->size());
        for (const SysValue& item : *items)
            records.push_back(ArenadRecordsFromValue(item, kind));
        return records;
    }
    return value;
}

// Gives other code the same kind object that the table uses, together with its nested game and
// email kinds.
const ArenadRecordKind& ArenadPlayerKind() {
    return kinds().player;
}

const ArenadRecordKind& ArenadGameKind() {
    return kinds().game;
}

} // namespace ludora::arenad
