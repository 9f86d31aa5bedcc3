// A player's recent matches and played games.

#include "ludora/core/records/LDGameRecordInternal.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameMatch.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/players/requests/LDGetGamesListWithAchievementsDataRequest.h"
#include "ludora/players/requests/LDGetRecentMatchesDataRequest.h"

namespace ludora {

namespace {

// 2,592,000 seconds. It is negated where it is used, to step back from the current time.
constexpr double kRecentMatchSeconds = 30 * 24 * 60 * 60;

/// Hands the game records of `answer` to `handler`, building them off the main thread.
void deliverGameRecords(const Ref<LDPlayer>& player, const Ref<LDResponse>& answer,
                        const LDPlayer::GameRecordsHandler& handler) {
    // Without a handler the answer is not decoded at all.
    if (!handler)
        return;
    // The block holds the player and the answer strongly, since both are used after the completion
    // block has returned.
    SysQueue::global()->async([player, answer, handler] {
        std::optional<std::vector<Ref<LDGameRecord>>> records;
        if (const SysArray* items = answer->result.array())
            for (const auto& item : *items)
                if (auto record = item.object<LDGameRecordInternal>()) {
                    // The list is created at the first usable record, so an answer with no array,
                    // an empty array or no decodable item gives none, not an empty list. Callers
                    // must treat none without an error as "no games".
                    if (!records)
                        records.emplace();
                    // Each record gets its own new LDGame, while all of them share the one player
                    // the load was made for.
                    records->push_back(make<LDGameRecord>(record, player, make<LDGame>(record->game)));
                }
        // Returns to the main queue for the handler. The answer's error travels with the records,
        // so the handler must look at both.
        SysQueue::main()->async([handler, records, error = answer->error] { handler(records, error); });
    });
}

} // namespace

void LDPlayer::loadRecentMatchesForGameBlock(const Ref<LDGame>& game, MatchesHandler handler) {
    auto request = make<LDGetRecentMatchesDataRequest>();
    request->count = 20;
    request->game = game;
    // The local player is not set as the other player, so its own search is not narrowed to
    // matches with one particular opponent.
    if (!isLocalPlayer())
        request->otherPlayer = self<LDPlayer>();
    // The limit is taken when the method is called, not when the answer arrives.
    request->sinceDate = SysDate::now().adding(-kRecentMatchSeconds);
    request->setCompletionBlock([game, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (!handler)
            return;
        SysQueue::global()->async([game, handler, answer] {
            std::optional<std::vector<Ref<LDGameMatch>>> matches;
            if (const SysArray* items = answer->result.array())
                for (const auto& item : *items)
                    if (auto record = item.object<LDRecentMatchInternal>()) {
                        if (!matches)
                            matches.emplace();
                        // The matches all share the game object passed to this method; nothing is
                        // read from the answer to choose it. As with game records, no usable item
                        // leaves the list none.
                        matches->push_back(make<LDGameMatch>(record, game));
                    }
            SysQueue::main()->async([handler, matches, error = answer->error] { handler(matches, error); });
        });
    });
    request->send();
}

// Differs from the details load below only in the request it sends. Both hand their answer to
// `deliverGameRecords`, so they share its threading and its none-for-empty result.
void LDPlayer::loadGamesPlayedIncludingInstalledGamesCompletionHandler(bool includeInstalledGames,
                                                                       GameRecordsHandler handler) {
    auto request = make<LDGetGamesListRequest>();
    request->player = self<LDPlayer>();
    request->includeInstalledGames = includeInstalledGames;
    auto me = self<LDPlayer>();
    request->setCompletionBlock(
        [me, handler = std::move(handler)](const Ref<LDResponse>& answer) { deliverGameRecords(me, answer, handler); });
    request->send();
}

void LDPlayer::loadGamesPlayedDetailsWithCompletionHandler(GameRecordsHandler handler) {
    auto request = make<LDGetGamesListWithAchievementsDataRequest>();
    request->player = self<LDPlayer>();
    // Passed on to the records as their player, and kept alive by the block until the answer has
    // been handled.
    auto me = self<LDPlayer>();
    request->setCompletionBlock(
        [me, handler = std::move(handler)](const Ref<LDResponse>& answer) { deliverGameRecords(me, answer, handler); });
    request->send();
}

} // namespace ludora
