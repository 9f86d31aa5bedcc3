#include "ludora/players/LDGameRecord.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/players/LDAnswerRecords.h"
#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/players/requests/LDGetGameRecordsRequest.h"
#include "ludora/players/requests/LDSubmitGameRatingDataRequest.h"

#include <cmath>
#include <map>
#include <set>

namespace ludora {

namespace {

std::string cacheKey(const std::optional<std::string>& playerID, const std::optional<std::string>& bundle) {
    return SysFormat("%@-%@", playerID, bundle);
}

std::optional<std::string> bundleOfRecord(const Ref<LDGameRecordInternal>& record) {
    return record && record->game ? record->game->bundleIdentifier : std::nullopt;
}

/// The games without repeats of a bundle identifier.
std::vector<Ref<LDGame>> distinctGames(const std::vector<Ref<LDGame>>& games) {
    std::vector<Ref<LDGame>> distinct;
    std::set<std::string> seen;
    for (const auto& game : games)
        if (game && (!game->bundleIdentifier() || seen.insert(*game->bundleIdentifier()).second))
            distinct.push_back(game);
    return distinct;
}

/// The answer's records by the bundle identifier of their game; the later of two wins.
std::map<std::string, Ref<LDGameRecordInternal>> recordsByBundle(const Ref<LDResponse>& response) {
    std::map<std::string, Ref<LDGameRecordInternal>> byBundle;
    for (auto& record : LDAnswerRecords<LDGameRecordInternal>(response))
        if (auto bundle = bundleOfRecord(record))
            byBundle[*bundle] = std::move(record);
    return byBundle;
}

/// One refresh: the answers still to come and the first error among those that came.
struct LDGameRecordRefresh {
    std::size_t outstanding = 0;
    Ref<SysError> firstError;
    LDGameRecord::ErrorHandler handler;
};

} // namespace

LDGameRecord::LDGameRecord(Ref<LDGameRecordInternal> internal, Ref<LDPlayer> player, Ref<LDGame> game)
    : _game(std::move(game))
    , _player(std::move(player)) {
    setInternal(std::move(internal));
}

void LDGameRecord::setInternal(Ref<LDGameRecordInternal> internal) {
    _internal = internal ? std::move(internal) : LDGameRecordInternal::internalRepresentation();
}

std::string LDGameRecord::cacheKeyForPlayerGame(const Ref<LDPlayer>& player, const Ref<LDGame>& game) {
    return cacheKey(LDPlayerIdentifierOf(player), game ? game->bundleIdentifier() : std::nullopt);
}

std::string LDGameRecord::cacheKeyForPlayerInternal(const Ref<LDPlayer>& player,
                                                    const Ref<LDGameRecordInternal>& internal) {
    return cacheKey(LDPlayerIdentifierOf(player), bundleOfRecord(internal));
}

SysCache& LDGameRecord::internalRepresentationCache() {
    static auto* cache = new SysCache("org.ludora.gamerecordcache");
    return *cache;
}

Ref<LDGameRecordInternal> LDGameRecord::internalRepresentationForPlayerGame(const Ref<LDPlayer>& player,
                                                                            const Ref<LDGame>& game) {
    std::string key = cacheKeyForPlayerGame(player, game);
    if (auto cached = internalRepresentationCache().objectForKey<LDGameRecordInternal>(key))
        return cached;
    auto record = LDGameRecordInternal::internalRepresentation();
    record->game = game ? game->internal() : nullptr;
    internalRepresentationCache().setObjectForKey(record, key);
    return record;
}

Ref<LDGameRecord> LDGameRecord::gameRecordForPlayerGame(const Ref<LDPlayer>& player, const Ref<LDGame>& game) {
    return make<LDGameRecord>(internalRepresentationForPlayerGame(player, game), player, game);
}

void LDGameRecord::loadGameRecordsForPlayerGamesWithCompletionHandler(const Ref<LDPlayer>& player,
                                                                      const std::vector<Ref<LDGame>>& games,
                                                                      RecordsHandler handler) {
    if (games.empty()) {
        if (handler)
            SysQueue::main()->async([handler] { handler(std::nullopt, nullptr); });
        return;
    }
    // What the answer needs of the caller's objects is read here, on the caller's thread.
    std::optional<std::string> playerID = LDPlayerIdentifierOf(player);
    std::vector<std::pair<Ref<LDGame>, std::optional<std::string>>> asked;
    for (const auto& game : games)
        if (game)
            asked.emplace_back(game, game->bundleIdentifier());
    auto request = make<LDGetGameRecordsRequest>();
    request->games = distinctGames(games);
    request->player = player;
    request->setCompletionBlock([player, playerID, asked, handler](const Ref<LDResponse>& response) {
        if (!handler)
            return;
        SysQueue::global()->async([player, playerID, asked, handler, response] {
            std::optional<std::vector<Ref<LDGameRecord>>> records;
            std::map<std::string, Ref<LDGameRecordInternal>> byBundle = recordsByBundle(response);
            if (!LDAnswerRecords<LDGameRecordInternal>(response).empty()) {
                records.emplace();
                for (const auto& [game, bundle] : asked) {
                    Ref<LDGameRecordInternal> found;
                    if (bundle)
                        if (auto hit = byBundle.find(*bundle); hit != byBundle.end())
                            found = hit->second;
                    if (found)
                        internalRepresentationCache().setObjectForKey(found, cacheKey(playerID, bundle));
                    records->push_back(make<LDGameRecord>(found, player, game));
                }
            }
            Ref<SysError> error = response ? response->error : nullptr;
            SysQueue::main()->async([handler, records = std::move(records), error] { handler(records, error); });
        });
    });
    request->send();
}

void LDGameRecord::loadGameRecordForPlayerGameWithCompletionHandler(const Ref<LDPlayer>& player,
                                                                    const Ref<LDGame>& game, RecordHandler handler) {
    loadGameRecordsForPlayerGamesWithCompletionHandler(
        player, {game},
        [handler](const std::optional<std::vector<Ref<LDGameRecord>>>& records, const Ref<SysError>& error) {
            std::size_t count = records ? records->size() : 0;
            if (count != 1 || error)
                LD_LOG(LDLogBitError, "passed in 1 game and got %d records: %@", count,
                       records ? SysFormat("%zu records", count) : std::string("(null)"));
            if (handler)
                handler(count ? records->front() : nullptr, error);
        });
}

void LDGameRecord::updateGameRecordsWithCompletionHandlerAndError(const std::vector<Ref<LDGameRecord>>& records,
                                                                  ErrorHandler handler) {
    // By player, then by game; of two objects for one player and game the later is refreshed.
    std::map<std::string, std::map<std::string, Ref<LDGameRecord>>> byPlayer;
    for (const auto& record : records) {
        if (!record)
            continue;
        std::optional<std::string> playerID = LDPlayerIdentifierOf(record->player());
        std::optional<std::string> bundle = record->game() ? record->game()->bundleIdentifier() : std::nullopt;
        if (playerID && bundle)
            byPlayer[*playerID][*bundle] = record;
    }
    if (byPlayer.empty()) {
        if (handler)
            SysQueue::main()->async([handler] { handler(nullptr); });
        return;
    }
    auto refresh = std::make_shared<LDGameRecordRefresh>();
    refresh->outstanding = byPlayer.size();
    refresh->handler = std::move(handler);
    for (auto& [playerID, byGame] : byPlayer) {
        auto request = make<LDGetGameRecordsRequest>();
        for (const auto& [bundle, record] : byGame)
            request->games.push_back(record->game());
        request->player = byGame.begin()->second->player();
        // Answers come on the main queue, where the caller's objects live.
        request->setCompletionBlock([refresh, playerID = playerID, byGame = byGame](const Ref<LDResponse>& response) {
            for (const auto& [bundle, answered] : recordsByBundle(response)) {
                internalRepresentationCache().setObjectForKey(answered, cacheKey(playerID, bundle));
                if (auto object = byGame.find(bundle); object != byGame.end())
                    object->second->setInternal(answered);
            }
            if (response && response->error && !refresh->firstError)
                refresh->firstError = response->error;
            if (--refresh->outstanding == 0 && refresh->handler)
                refresh->handler(refresh->firstError);
        });
        request->send();
    }
}

void LDGameRecord::submitRatingWithCompletionHandler(float rating, ErrorHandler handler) {
    if (std::isnan(rating) || rating < 0.0f || rating > 5.0f) {
        if (handler)
            handler(userErrorForCodeUnderlyingError(LDErrorCode::InvalidParameter));
        return;
    }
    float kept = _internal->rating;
    _internal->rating = rating;
    auto request = make<LDSubmitGameRatingDataRequest>();
    request->game = _game;
    request->rating = rating;
    auto record = self<LDGameRecord>();
    request->setCompletionBlock([record, kept, handler](const Ref<LDResponse>& response) {
        Ref<SysError> error = response ? response->error : nullptr;
        if (error)
            record->_internal->rating = kept;
        if (handler)
            handler(error);
    });
    request->send();
}

bool LDGameRecord::isEqual(const SysObject& other) const {
    const auto* record = dynamic_cast<const LDGameRecord*>(&other);
    if (!record || !LDPlayersEqual(_player, record->_player))
        return false;
    return _game && record->_game ? _game->isEqual(*record->_game) : _game == record->_game;
}

std::size_t LDGameRecord::hash() const {
    return LDPlayerHash(_player) ^ (_game ? _game->hash() : 0);
}

std::string LDGameRecord::description() const {
    return SysFormat("%@ - %@ - %f - %@", _game, LDPlayerDescription(_player), static_cast<double>(rating()), score());
}

} // namespace ludora
