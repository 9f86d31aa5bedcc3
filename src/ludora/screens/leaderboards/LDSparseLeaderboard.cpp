/*
 * Pages through a leaderboard by rank and fills the gaps between loaded pages. A load sets the
 * base's range, and finishLoad then either restores the earlier state or merges the page into the
 * older run and finds the compare player's score, with a second request if the page lacks it.
 * Loading does not change the current page: swapScores has to be called afterwards to take over
 * the base's scores. Row lookups turn an index into a rank and search the current page, the local
 * player's score and the older run in that order. This relies on pages holding consecutive ranks,
 * since positions are computed from the first or last rank.
 */
#include "ludora/screens/leaderboards/LDSparseLeaderboard.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/players/requests/LDGetLeaderboardDataRequest.h"

#include <algorithm>

namespace ludora {

// The ends are added in 64 bits so that a large location plus length cannot wrap. A gap is
// swallowed: {1, 25} and {51, 25} have the ends 26 and 76, which gives {1, 75}.
LDRange LDRangeUnion(LDRange a, LDRange b) {
    std::uint64_t end = std::max(std::uint64_t(a.location) + a.length, std::uint64_t(b.location) + b.length);
    std::uint32_t location = std::min(a.location, b.location);
    return {location, std::uint32_t(end - location)};
}

// {1, 50} and {26, 75} end at 51 and 101, so the result is {26, 25}. For the touching {1, 25} and
// {26, 25} the smaller end is 26, equal to the larger location, and the result is empty.
LDRange LDRangeIntersection(LDRange a, LDRange b) {
    std::uint64_t end = std::min(std::uint64_t(a.location) + a.length, std::uint64_t(b.location) + b.length);
    std::uint32_t location = std::max(a.location, b.location);
    if (end <= location)
        return {0, 0};
    return {location, std::uint32_t(end - location)};
}

std::string LDStringFromRange(LDRange range) {
    return SysFormat("{%u, %u}", range.location, range.length);
}

/// What a load puts back when it brings nothing.
struct LDSparseLeaderboard::Previous {
    LDRange range;
    std::optional<std::vector<Ref<LDScore>>> scores;
    Ref<LDScore> localPlayerScore;
    std::uint32_t maxRange = 0;
};

LDSparseLeaderboard::LDSparseLeaderboard(Ref<LDGame> game)
    : _game(std::move(game)) {
    // The first request covers ranks 1 to 50, twice the 25 ranks that are displayed at the start.
    setRange({1, 2 * pageSize});
}

void LDSparseLeaderboard::setAvailableScores(std::vector<Ref<LDScore>> scores) {
    _availableScores = std::move(scores);
    if (_availableScores.empty() || !_availableScores.back()) {
        _availableRange = {1, 0};
    } else {
        // The range is counted back from the last score: 25 scores ending at rank 50 give {26,
        // 25}. A page that is empty or ends in null gets an empty range, so scoreAtIndex does not
        // read from it.
        auto count = std::uint32_t(_availableScores.size());
        _availableRange = {std::uint32_t(_availableScores.back()->rank()) - count + 1, count};
    }
    // The total range starts as {1, 0}, so joining {51, 25} gives {1, 75}. The ranks before the
    // page thereby become known and can be answered with placeholders.
    _totalRange = LDRangeUnion(_totalRange, _availableRange);
}

static bool isShowcased(const Ref<LDScore>& score, LDRange displayed) {
    // Rank 0 means that the score has no place, so it is not showcased. With {1, 25} displayed,
    // rank 40 is showcased and rank 25 is not, as its row is already there.
    return score && score->rank() != 0 && !LDRangeContainsRank(displayed, std::uint32_t(score->rank()));
}

bool LDSparseLeaderboard::displayLocalPlayer() const {
    return isShowcased(localPlayerScore(), _displayedRange);
}

bool LDSparseLeaderboard::displayComparePlayer() const {
    return isShowcased(_comparePlayerScore, _displayedRange);
}

bool LDSparseLeaderboard::moreScoresAvailable() const {
    // After a failed load no more scores are offered until the error is cleared or a later load
    // succeeds.
    if (_error || maxRange() == 0)
        return false;
    // With a last rank of 60, displaying {1, 25} leaves more to show, while {1, 75} already
    // contains rank 60.
    return !LDRangeContainsRank(_displayedRange, maxRange());
}

Ref<LDScore> LDSparseLeaderboard::scoreAtIndex(std::uint32_t index) const {
    std::uint32_t rank = index + 1;
    if (LDRangeContainsRank(_availableRange, rank)) {
        std::size_t position = rank - _availableRange.location;
        return position < _availableScores.size() ? _availableScores[position] : nullptr;
    }
    // A rank that no page has ever reached gets null, not a placeholder.
    if (!LDRangeContainsRank(_totalRange, rank))
        return nullptr;
    if (localPlayerScore() && std::uint32_t(localPlayerScore()->rank()) == rank)
        return localPlayerScore();
    if (LDRangeContainsRank(_oldRange, rank)) {
        // Range and scores of the older run have separate setters, so the position is checked
        // against the real size before it is used.
        std::size_t position = rank - _oldRange.location;
        if (position < _oldScores.size())
            return _oldScores[position];
    }
    // A rank that no page holds now: the row shows the rank alone. Made from an empty record, so that it
    // names no player (a new score would be the local player's).
    auto placeholder = LDScore::createWithInternalRepresentation(LDScoreInternal::internalRepresentation());
    placeholder->setRank(std::int32_t(rank));
    return placeholder;
}

Ref<LDScore> LDSparseLeaderboard::visibleScoreAtIndex(std::uint32_t index) const {
    // The displayed rows end at the last existing rank. With 25 displayed and a last rank of 10,
    // index 10 is the first showcased row; with a last rank of 60, index 26 is showcase index 1.
    std::uint32_t shown = std::min(_displayedRange.length, maxRange());
    return index < shown ? scoreAtIndex(index) : showcasedScoreAtShowcaseIndex(index - shown);
}

Ref<LDScore> LDSparseLeaderboard::showcasedScoreAtShowcaseIndex(std::uint32_t index) const {
    if (index > 1)
        return nullptr;
    bool local = displayLocalPlayer();
    bool compare = displayComparePlayer();
    if (local && compare) {
        // On equal ranks the local player comes first, so the order stays the same from one call
        // to the next.
        bool localFirst = localPlayerScore()->rank() <= _comparePlayerScore->rank();
        const Ref<LDScore>& first = localFirst ? localPlayerScore() : _comparePlayerScore;
        const Ref<LDScore>& second = localFirst ? _comparePlayerScore : localPlayerScore();
        return index == 0 ? first : second;
    }
    if (local)
        return localPlayerScore();
    if (compare)
        return _comparePlayerScore;
    return nullptr;
}

bool LDSparseLeaderboard::showcasedScoresAdjacent() const {
    if (!_comparePlayerScore || !displayLocalPlayer() || !displayComparePlayer())
        return true;
    std::int32_t a = localPlayerScore()->rank();
    std::int32_t b = _comparePlayerScore->rank();
    // Ranks 40 and 41 are adjacent, 40 and 42 are not. Taking the larger and the smaller makes the
    // answer independent of which player is ahead.
    return std::max(a, b) == std::min(a, b) + 1;
}

LDRange LDSparseLeaderboard::rangeToLoadForRank(std::uint32_t rank) {
    // Rank 60 has base 50 and gives {26, 75}, ranks 26 to 100. Rank 10 has base 0 and takes the
    // first branch, {1, 50}; without that branch the unsigned subtraction below would wrap.
    std::uint32_t base = (rank / pageSize) * pageSize;
    if (base + 1 < pageSize + 1)
        return {1, 2 * pageSize};
    return {base - (pageSize - 1), 3 * pageSize};
}

void LDSparseLeaderboard::swapScores() {
    // When the base has no scores the current page becomes empty; the total range keeps what it
    // had.
    setAvailableScores(scores().value_or(std::vector<Ref<LDScore>>{}));
}

// The identifier is optional, and the callers dereference it on the strength of this check.
bool LDSparseLeaderboard::isComparing() const {
    return _player && !_player->isLocalPlayer() && _player->playerID();
}

void LDSparseLeaderboard::loadScoresInRangeWithCompletionHandler(LDRange window, ErrorHandler handler) {
    // The same window is already on its way, so nothing new is sent. The handler runs at once with
    // no error, before the pending scores have arrived.
    if (isLoading() && range() == window) {
        if (handler)
            handler(nullptr);
        return;
    }
    // Taken before setRange, which overwrites the range that a failed load must put back.
    Previous previous{range(), scores(), localPlayerScore(), maxRange()};
    setRange(window);
    auto leaderboard = self<LDSparseLeaderboard>();
    // The answer carries its load's number; a later call raises _loadCount, and the two then
    // differ.
    std::uint64_t load = ++_loadCount;
    loadScoresForGameWithCompletionHandler(
        _game, [leaderboard, previous, window, load, handler](const auto& scores, const Ref<SysError>& error) {
            leaderboard->finishLoad(previous, window, load, scores, error, handler);
        });
}

void LDSparseLeaderboard::finishLoad(const Previous& previous, LDRange window, std::uint64_t load,
                                     const std::optional<std::vector<Ref<LDScore>>>& scores, const Ref<SysError>& error,
                                     ErrorHandler handler) {
    // Error 2 also comes when the game goes to the background; only a load that a newer one of this
    // leaderboard has replaced leaves the model to the newer one.
    bool cancelled = error && error->domain() == LDErrorDomain && error->code() == std::int64_t(LDErrorCode::Cancelled);
    if (cancelled && load != _loadCount) {
        LD_LOG(LDLogBitError, "CANCELLED LOAD FOR RANGE %@", LDStringFromRange(window));
        if (handler)
            handler(error);
        return;
    }
    // Set for success as well, where it clears the error of an earlier load.
    _error = error;
    // Posting to the main queue lets finishLoad return before the handler runs, so a handler may
    // start the next load.
    auto finish = [handler](Ref<SysError> result) {
        if (handler)
            SysQueue::main()->async([handler, result] { handler(result); });
    };
    // An empty answer without an error takes this path too, and the handler then gets a null
    // error. The four values go back together; the older run and the compare score have not been
    // touched yet.
    if (!scores || scores->empty()) {
        setRange(previous.range);
        setScores(previous.scores);
        setLocalPlayerScore(previous.localPlayerScore);
        setMaxRange(previous.maxRange);
        finish(error);
        return;
    }
    // Once an earlier load has brought scores, the new page joins the older run. The range is
    // recomputed straight after, because scoreAtIndex uses it to find positions in that run.
    if (previous.scores && !previous.scores->empty()) {
        unionOldScoreArrayWithScoreArray(_oldScores, *scores);
        _oldRange = rangeForScoreArray(_oldScores);
    }
    // Cleared first, so that a score from an earlier page or player does not remain if the search
    // below finds nothing.
    _comparePlayerScore = nullptr;
    if (isComparing()) {
        std::string compareID = *_player->playerID();
        auto found = std::find_if(scores->begin(), scores->end(),
                                  [&](const Ref<LDScore>& score) { return score && score->playerID() == compareID; });
        if (found == scores->end()) {
            // The handler is handed over and called after the second answer; calling finish here
            // as well would run it twice.
            lookUpComparePlayer(error, handler);
            return;
        }
        _comparePlayerScore = *found;
    }
    finish(error);
}

// Asks for the scores of this one player, with the same time scope, player scope and category as
// the page. If that fails, the failure is logged and the handler still gets the page's own error,
// since the page itself is usable without the comparison.
void LDSparseLeaderboard::lookUpComparePlayer(Ref<SysError> pageError, ErrorHandler handler) {
    std::string compareID = *_player->playerID();
    auto query = make<LDLeaderboard>(std::vector<std::string>{compareID});
    query->setTimeScope(timeScope());
    query->setPlayerScope(playerScope());
    query->setCategory(category());
    auto request = make<LDGetLeaderboardDataRequest>();
    request->game = _game;
    request->setLeaderboard(query);
    auto leaderboard = self<LDSparseLeaderboard>();
    request->setCompletionBlock([leaderboard, compareID, pageError, handler](const Ref<LDResponse>& response) {
        auto answer = std::dynamic_pointer_cast<LDLeaderboardResponse>(response);
        std::vector<Ref<LDScoreInternal>> records;
        if (answer && answer->scores)
            records = *answer->scores;
        if (records.empty()) {
            if (response && response->error)
                LD_LOG(LDLogBitError, "%@", response->error);
        } else {
            if (records.size() != 1)
                LD_LOG(LDLogBitError, "got %d scores for a request of a single player %@", int(records.size()),
                       leaderboard->_player);
            // Records are matched by identifier, not taken by position, so an answer with extra
            // records still yields the right player.
            for (const auto& record : records)
                if (record && record->playerID == compareID) {
                    leaderboard->_comparePlayerScore = LDScore::createWithInternalRepresentation(record);
                    break;
                }
        }
        if (handler)
            SysQueue::main()->async([handler, pageError] { handler(pageError); });
    });
    request->send();
}

void LDSparseLeaderboard::purgeOldScores() {
    // Both are reset together, since the range describes positions in the vector.
    _oldScores.clear();
    _oldRange = {1, 0};
}

std::uint32_t LDSparseLeaderboard::indexOfScoreForPlayerID(const std::string& playerID) const {
    for (const auto& score : _availableScores)
        if (score && score->playerID() == playerID)
            return std::uint32_t(score->rank()) - 1;
    LD_LOG(LDLogBitError, "warning - didn't find a score. Player is missing or only present in showcase.");
    return notFound;
}

Ref<LDScore> LDSparseLeaderboard::scoreForPlayerID(const std::string& playerID) const {
    std::uint32_t index = indexOfScoreForPlayerID(playerID);
    return index == notFound ? nullptr : scoreAtIndex(index);
}

std::vector<Ref<LDScore>> LDSparseLeaderboard::scoresForPlayerIDs(const std::vector<std::string>& playerIDs) const {
    std::vector<Ref<LDScore>> found;
    for (const auto& score : _availableScores)
        for (const auto& playerID : playerIDs)
            if (score && score->playerID() == playerID)
                found.push_back(score);
    return found;
}

// Counts forward from the first score, so a run that starts at rank 26 with 50 scores gives {26,
// 50}. An empty run, or one starting with null, gives an empty range, which overlaps nothing.
LDRange LDSparseLeaderboard::rangeForScoreArray(const std::vector<Ref<LDScore>>& scores) {
    if (scores.empty() || !scores.front())
        return {1, 0};
    return {std::uint32_t(scores.front()->rank()), std::uint32_t(scores.size())};
}

std::vector<Ref<LDScore>>&
LDSparseLeaderboard::unionOldScoreArrayWithScoreArray(std::vector<Ref<LDScore>>& old,
                                                      const std::vector<Ref<LDScore>>& scores) {
    LDRange oldRange = rangeForScoreArray(old);
    LDRange newRange = rangeForScoreArray(scores);
    LDRange overlap = LDRangeIntersection(newRange, oldRange);
    // Touching pages count as not overlapping: an old run {1, 25} is replaced by a page {26, 25}.
    if (overlap.length == 0) {
        old.assign(scores.begin(), scores.end());
        return old;
    }
    // An old run {1, 50} and a page {26, 75} overlap in {26, 25}. Positions 25 to 49 are erased
    // and the 75 new scores inserted at 25, which leaves ranks 1 to 100 without duplicates and
    // with the newer scores in the overlap.
    std::size_t from = overlap.location - oldRange.location;
    std::size_t to = std::min(old.size(), from + overlap.length);
    old.erase(old.begin() + std::ptrdiff_t(from), old.begin() + std::ptrdiff_t(to));
    old.insert(old.begin() + std::ptrdiff_t(from), scores.begin(), scores.end());
    return old;
}

std::string LDSparseLeaderboard::description() const {
    return SysFormat("%@\ttotal:%@\tavail:%@\tdisplay:%@", LDLeaderboard::description(), LDStringFromRange(_totalRange),
                     LDStringFromRange(_availableRange), LDStringFromRange(_displayedRange));
}

} // namespace ludora
