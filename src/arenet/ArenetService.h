#pragma once

// What the service knows and keeps, shared by every connection: the database,
// the games, the ranked leaderboards, the password throttle and the push
// connections. Operations run on the work threads and take the database's lock
// for their reads and writes.

#include "ArenetAccounts.h"
#include "ArenetDatabase.h"
#include "ArenetGames.h"
#include "ArenetInvitations.h"
#include "ArenetLeaderboards.h"
#include "ArenetMatchmaker.h"
#include "ArenetProbe.h"
#include "ArenetPushHub.h"
#include "ArenetRelay.h"
#include "ArenetThrottle.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace ludora::arenet {

struct ArenetServiceOptions {
    std::filesystem::path dataFolder;
    /// "https://host:port", the start of every picture URL.
    std::string publicBase;
    ArenetPasswordCost passwordCost = ArenetPasswordCost::Interactive;
};

class ArenetService {
public:
    explicit ArenetService(ArenetServiceOptions options);

    const ArenetServiceOptions& options() const { return _options; }
    void setPublicBase(std::string base) { _options.publicBase = std::move(base); }

    ArenetDatabase& database() { return _database; }
    ArenetGames& games() { return _games; }
    ArenetLeaderboards& leaderboards() { return _leaderboards; }
    ArenetThrottle& throttle() { return _throttle; }
    ArenetPushHub& push() { return _push; }
    /// Auto-matching; it has a lock of its own.
    ArenetMatchmaker& matchmaker() { return _matchmaker; }
    /// Real-time invitations; use them with the database's lock held.
    ArenetInvitations& invitations() { return _invitations; }
    /// The UDP relay; it has a lock of its own.
    ArenetRelay& relay() { return _relay; }
    /// The address probe, when the server serves it.
    ArenetProbe& probe() { return _probe; }

    /// The absolute URL of a stored picture.
    std::string pictureURL(const std::string& name) const { return _options.publicBase + "/v1/pictures/" + name; }

    /// The player identifier of an account (they never change, so they are kept). Call with the lock held.
    std::string playerIDOf(std::int64_t account);

    /// The database file in a data folder.
    static std::filesystem::path databasePath(const std::filesystem::path& folder) { return folder / "arenet.db"; }

private:
    ArenetServiceOptions _options;
    ArenetDatabase _database;
    ArenetGames _games;
    ArenetLeaderboards _leaderboards;
    ArenetThrottle _throttle;
    ArenetPushHub _push;
    ArenetMatchmaker _matchmaker;
    ArenetInvitations _invitations;
    ArenetRelay _relay;
    ArenetProbe _probe;
    std::unordered_map<std::int64_t, std::string> _playerIDs;
};

} // namespace ludora::arenet
