#include "ludora/players/LDLeaderboard.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/records/LDLeaderboardInternal.h"
#include "ludora/core/records/LDLeaderboardResponse.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/players/LDAnswerRecords.h"
#include "ludora/players/LDLeaderboardRanks.h"
#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/players/requests/LDGetLeaderboardDataRequest.h"
#include "ludora/players/requests/LDGetleaderboardCategoriesDataRequest.h"
#include "ludora/players/requests/LDSetDefaultLeaderBoard.h"

namespace ludora {

/// What a load asked for, kept for its answer.
struct LDLeaderboard::Load {
    LDLeaderboardQuery query;
    Ref<LDGame> game;
    ScoresHandler handler;
};

LDLeaderboard::LDLeaderboard() {
    setRange({1, 10});
}

LDLeaderboard::LDLeaderboard(std::vector<std::string> playerIDs) {
    _query.playerIDs = std::move(playerIDs);
}

void LDLeaderboard::setRange(LDRange range) {
    if (range.location == 0 || range.length > 100)
        throw SysException(SysRangeException, SysFormat(LDLocalizedString("LEADERBOARD_RANGE_LIMITS_EXECPTION"),
                                                        range.location, range.length, 1, 100));
    _query.range = range;
}

void LDLeaderboard::tellDelegate(bool began) {
    auto delegate = _delegate.lock();
    if (!delegate)
        return;
    if (began)
        delegate->leaderboardDidBeginLoading(self<LDLeaderboard>());
    else
        delegate->leaderboardDidFinishLoading(self<LDLeaderboard>());
}

void LDLeaderboard::loadScoresWithCompletionHandler(ScoresHandler handler) {
    loadScoresForGameWithCompletionHandler(LDGame::currentGame(), std::move(handler));
}

void LDLeaderboard::loadScoresForGameWithCompletionHandler(Ref<LDGame> game, ScoresHandler handler) {
    incrementLoadingCountAtomically();
    tellDelegate(true);
    // The request and the repair of its answer both work from this copy.
    auto load = std::make_shared<Load>(Load{_query, game, std::move(handler)});
    auto request = make<LDGetLeaderboardDataRequest>();
    request->game = game;
    request->query = load->query;
    std::int32_t sequence = request->sequenceNumber();
    auto leaderboard = self<LDLeaderboard>(); // a load keeps the leaderboard until its answer is handled
    request->setCompletionBlock([leaderboard, load, sequence](const Ref<LDResponse>& response) {
        leaderboard->finishLoad(*load, sequence, response);
    });
    _sequenceNumber = sequence;
    request->send();
}

void LDLeaderboard::finishLoad(const Load& load, std::int32_t sequenceNumber, const Ref<LDResponse>& response) {
    decrementLoadingCountAtomically();
    tellDelegate(false);
    if (sequenceNumber != _sequenceNumber && SysDeviceFacts::current().isLinkedOnOrAfter(9)) {
        if (load.handler)
            load.handler(std::nullopt, userErrorForCodeUnderlyingError(LDErrorCode::Cancelled));
        return;
    }
    auto answer = std::dynamic_pointer_cast<LDLeaderboardResponse>(response);
    auto heading = answer ? answer->result.object<LDLeaderboardInternal>() : nullptr;
    LDLeaderboardRanks ranks;
    ranks.range = load.query.range;
    ranks.playerListMode = load.query.playerIDs.has_value();
    ranks.category = load.query.category;
    ranks.localPlayerID = LDLocalPlayerIdentifier();
    std::vector<Ref<LDScoreInternal>> records;
    if (answer && answer->scores)
        records = *answer->scores;
    ranks.repair(std::move(records), answer ? answer->localScore : nullptr, heading ? heading->maxRank : 0);

    auto leaderboard = self<LDLeaderboard>();
    auto shared = std::make_shared<LDLeaderboardRanks>(std::move(ranks));
    SysQueue::main()->async([leaderboard, load, shared, response] { leaderboard->applyLoad(load, *shared, response); });
}

void LDLeaderboard::applyLoad(const Load& load, LDLeaderboardRanks& ranks, const Ref<LDResponse>& response) {
    _maxRange = ranks.maxRank;
    _scores = std::move(ranks.scores);
    if (ranks.localPlayerScore) {
        _localPlayerScore = ranks.localPlayerScore;
    } else if (SysDeviceFacts::current().isLinkedOnOrAfter(9)) {
        _localPlayerScore = nullptr;
    } else {
        auto record = LDScoreInternal::internalRepresentation();
        record->category = load.query.category;
        record->playerID = LDLocalPlayerIdentifier();
        _localPlayerScore = LDScore::createWithInternalRepresentation(record);
    }
    auto answer = std::dynamic_pointer_cast<LDLeaderboardResponse>(response);
    auto heading = answer ? answer->result.object<LDLeaderboardInternal>() : nullptr;
    if (load.query.category) {
        _title = heading && heading->localizedTitle ? *heading->localizedTitle
                                                    : LDLocalizedString("LEADERBOARD_DEFAULT_TITLE");
    } else if (load.game && load.game->gameInfo().hasAggregateLeaderboard) {
        _title = LDLocalizedString("OVERALL_LEADERBOARD_CATEGORY_TITLE");
    }
    if (load.handler)
        load.handler(_scores, response ? response->error : nullptr);
}

void LDLeaderboard::loadCategoriesForGameWithPlayerWithCompletionHandler(Ref<LDGame> game, Ref<LDPlayer> player,
                                                                         CategoriesHandler handler) {
    auto request = make<LDGetleaderboardCategoriesDataRequest>();
    request->game = std::move(game);
    request->player = std::move(player);
    request->setCompletionBlock([handler](const Ref<LDResponse>& response) {
        if (!handler)
            return;
        SysQueue::global()->async([handler, response] {
            std::optional<std::vector<Ref<LDLeaderboardCategory>>> categories;
            for (auto& record : LDAnswerRecords<LDLeaderboardCategoryInternal>(response)) {
                if (!categories)
                    categories.emplace();
                categories->push_back(make<LDLeaderboardCategory>(std::move(record)));
            }
            SysQueue::main()->async([handler, categories = std::move(categories), response] {
                handler(categories, nullptr, response ? response->error : nullptr);
            });
        });
    });
    request->send();
}

void LDLeaderboard::loadCategoriesForGameWithCompletionHandler(Ref<LDGame> game, CategoriesHandler handler) {
    loadCategoriesForGameWithPlayerWithCompletionHandler(std::move(game), LDLocalPlayerAsPlayer(), std::move(handler));
}

void LDLeaderboard::loadCategoriesWithCompletionHandler(CategoryNamesHandler handler) {
    loadCategoriesForGameWithCompletionHandler(
        LDGame::currentGame(),
        [handler](const auto& categories, const Ref<LDLeaderboardCategory>&, const Ref<SysError>& error) {
            std::vector<std::string> identifiers;
            std::vector<std::string> titles;
            for (const auto& category : categories.value_or(std::vector<Ref<LDLeaderboardCategory>>{}))
                if (category->categoryID() && category->localizedTitle()) {
                    identifiers.push_back(*category->categoryID());
                    titles.push_back(*category->localizedTitle());
                }
            if (handler)
                SysQueue::main()->async([handler, identifiers, titles, error] { handler(identifiers, titles, error); });
        });
}

void LDLeaderboard::setDefaultLeaderboardWithCompletionHandler(std::optional<std::string> category,
                                                               ErrorHandler handler) {
    auto request = make<LDSetDefaultLeaderBoard>();
    request->categoryID = std::move(category);
    request->setCompletionBlock([handler](const Ref<LDResponse>& response) {
        if (handler)
            handler(response ? response->error : nullptr);
    });
    request->send();
}

std::string LDLeaderboard::description() const {
    return SysObject::description() + SysFormat(" timeScope:%d playerScope:%d category:%@ title:%@ range:{%u, %u}",
                                                _query.timeScope, _query.playerScope, _query.category, _title,
                                                _query.range.location, _query.range.length);
}

} // namespace ludora
