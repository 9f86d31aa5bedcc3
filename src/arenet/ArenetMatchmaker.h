#pragma once

// Auto-matching. Searches wait in memory, grouped by game, player group and
// whether the service hosts the match; a search never meets another of the same
// player. A search weighs the players it brings, and a match forms when the sum
// lies within the minimum and maximum of every member and their role masks share
// no bit (a mask of 0 fits anywhere). A match that could still grow waits a few
// seconds for more players before it forms with what it has; a search that
// brings enough players itself then ends with nobody new.
//
// Nobody is answered from here: the operations ask for the outcome of a search,
// and each member's answer waits until its device fetches it.

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ludora::arenet {

struct ArenetSearch {
    std::int64_t account = 0;
    std::string playerID;
    std::string device;
    std::string bundleID;
    std::uint64_t group = 0; // the player group ("bucket-id")
    bool serverHosted = false;
    int weight = 1; // players the search brings, the searcher counted
    int minPlayers = 2;
    int maxPlayers = 2;
    std::uint32_t roles = 0;
    /// The searcher's client data as it goes to the others (with "push-token" and "nat-type").
    SysDictionary clientData;
};

/// Where a search stands.
struct ArenetSearchState {
    enum class Stage { Unknown, Waiting, Matched };
    Stage stage = Stage::Unknown;
    /// The member's answer, once matched: "rid", "matches", "session-token", "ticket".
    SysDictionary answer;
    /// Seconds after which a waiting search should be asked about again.
    double askAgainIn = 0;
};

/// A member of a match that formed, to be told that its answer waits.
struct ArenetMatchedMember {
    std::int64_t account;
    std::string device;
    std::string searchID;
    std::string bundleID;
    /// Which of the matches formed in one round the member is in: members of one match share the number.
    std::size_t match = 0;
};

/// A member of a match that formed, as relay requests find it.
struct ArenetSessionMember {
    std::int64_t account = 0;
    std::string playerID;
    std::string device;
    std::string searchID;
};

class ArenetMatchmaker {
public:
    /// How long a match that could take more players waits for them.
    static constexpr double GatherSeconds = 3;
    /// A search whose device has not asked about it for this long has gone.
    static constexpr double AbandonedSeconds = 30;

    /// Starts a search, ending that device's earlier search for the game. Answers its identifier.
    std::string start(ArenetSearch search, double now);
    /// Ends the device's search for a game (only the one named, when `searchID` is given). Answers whether one ended.
    bool cancel(std::int64_t account, const std::string& device, const std::string& bundleID,
                const std::optional<std::string>& searchID);
    /// Forms the matches that are due. Answers their members.
    std::vector<ArenetMatchedMember> matchDue(double now);
    /// What became of a search of this account and device; a matched answer is handed out once.
    ArenetSearchState fetch(const std::string& searchID, std::int64_t account, const std::string& device, double now);
    /// Players matched within the last minute, for one player group or (none) the whole game.
    std::int64_t flowRate(const std::string& bundleID, std::optional<std::uint64_t> group, double now);

    /// Of a match of the game formed under `sessionToken`: the caller (by account and device) and the member
    /// `peerPlayerID`, when both took part in it.
    std::optional<std::pair<ArenetSessionMember, ArenetSessionMember>>
    membersOf(const SysData& sessionToken, const std::string& bundleID, std::int64_t account, const std::string& device,
              const std::string& peerPlayerID);
    /// Adds a relay push to a member's answer that its device has not fetched yet; false when it has.
    bool addRelayPush(const std::string& searchID, const SysDictionary& push);

private:
    struct Waiting {
        std::string id;
        ArenetSearch search;
        double started = 0;
        double lastAsked = 0;
    };
    struct Matched {
        std::int64_t account;
        std::string device;
        SysDictionary answer;
        double formed;
    };
    struct Formed {
        std::string bundleID;
        std::uint64_t group;
        int players;
        double when;
    };

    /// The members of the first match that the waiting searches of one group can form now; empty for none.
    std::vector<std::size_t> pickGroup(const std::vector<std::size_t>& members, double now) const;
    void form(const std::vector<std::size_t>& members, double now, std::size_t match,
              std::vector<ArenetMatchedMember>& told);
    void forgetStale(double now);

    std::mutex _lock;
    struct Session {
        std::string bundleID;
        std::vector<ArenetSessionMember> members;
        double formed = 0;
    };

    std::vector<Waiting> _waiting; // in the order the searches started
    /// The matches formed, by session token, for as long as their players may ask for relays.
    std::map<std::string, Session> _sessions;
    std::map<std::string, Matched> _matched;
    std::deque<Formed> _formed;
};

/// Random bytes, for session tokens and tickets.
SysData ArenetRandomBytes(std::size_t count);
/// A random identifier text.
std::string ArenetRandomIdentifier();

} // namespace ludora::arenet
