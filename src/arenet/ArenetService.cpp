/*
 * Wires the shared parts together and looks up player identifiers through an in-memory cache.
 */
#include "ArenetService.h"

namespace ludora::arenet {

ArenetService::ArenetService(ArenetServiceOptions options)
    : _options(std::move(options))
    , _database(databasePath(_options.dataFolder))
    , _leaderboards(_database) {
    _games.setChangeHandler([this](const std::string& bundleID) { _leaderboards.forgetGame(bundleID); });
}

std::string ArenetService::playerIDOf(std::int64_t account) {
    if (auto found = _playerIDs.find(account); found != _playerIDs.end())
        return found->second;
    auto row = _database.prepare("SELECT player_id FROM accounts WHERE id = ?");
    row.with(account);
    // An unknown account yields an empty string that is not cached, so a later call asks the
    // database again.
    if (!row.step())
        return {};
    return _playerIDs.emplace(account, row.text(0)).first->second;
}

} // namespace ludora::arenet
