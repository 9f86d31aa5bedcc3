/*
 * Pairs waiting searches into matches and keeps the answer for each member until its device
 * fetches it. start puts a search in the waiting list; matchDue sorts the list into groups, lets
 * pickGroup choose members and has form write their answers and a session record; fetch hands an
 * answer out and drops it. One mutex guards the four stores: the public methods take it, while
 * pickGroup, form and forgetStale expect it to be held already. Times are seconds passed in by the
 * caller, so the calls must share one clock.
 */
#include "ArenetMatchmaker.h"

#include <sodium.h>

#include <algorithm>
#include <set>

namespace ludora::arenet {

namespace {

constexpr std::size_t SessionTokenBytes = 32;
constexpr std::size_t TicketBytes = 32;
// A waiting search is asked about at least this often, which also shows that its device is still there.
constexpr double LongestAskInterval = 10;
// A matched answer that nobody fetched is dropped after this long.
constexpr double MatchedKeptSeconds = 120;
constexpr double FlowWindowSeconds = 60;
// How long the members of a match may ask for relays, and how many matches are remembered for that.
constexpr double SessionKeptSeconds = 6 * 3600;
// form removes the oldest session when this many are stored, so the map never grows past it.
constexpr std::size_t MostSessions = 4096;

// The address-translation type that the probe found (ArenetProbe's numbers).
constexpr std::int64_t ChangingAddressType = 2;

// A missing entry counts as 0, which differs from ChangingAddressType and so never asks for a
// relay.
std::int64_t natTypeOf(const ArenetSearch& search) {
    auto found = search.clientData.find("nat-type");
    return found == search.clientData.end() ? 0 : found->second.int64Value();
}

bool sameGroup(const ArenetSearch& a, const ArenetSearch& b) {
    return a.bundleID == b.bundleID && a.group == b.group && a.serverHosted == b.serverHosted;
}

} // namespace

SysData ArenetRandomBytes(std::size_t count) {
    SysData bytes{std::vector<std::uint8_t>(count)};
    randombytes_buf(bytes.bytes.data(), count);
    return bytes;
}

// 16 bytes give 32 hex digits, and the terminating zero makes 33, the least that sodium_bin2hex
// accepts for this input.
std::string ArenetRandomIdentifier() {
    SysData bytes = ArenetRandomBytes(16);
    char text[33];
    sodium_bin2hex(text, sizeof text, bytes.data(), bytes.size());
    return text;
}

std::string ArenetMatchmaker::start(ArenetSearch search, double now) {
    std::lock_guard guard(_lock);
    forgetStale(now);
    // Leaves at most one waiting search per account, device and game. An answer already matched
    // for the earlier search stays in _matched.
    std::erase_if(_waiting, [&](const Waiting& waiting) {
        return waiting.search.account == search.account && waiting.search.device == search.device &&
               waiting.search.bundleID == search.bundleID;
    });
    Waiting waiting{ArenetRandomIdentifier(), std::move(search), now, now};
    // Appending keeps the list oldest first, which pickGroup and matchDue rely on. The entry is
    // copied, not moved, because its id is still returned below.
    _waiting.push_back(waiting);
    return waiting.id;
}

bool ArenetMatchmaker::cancel(std::int64_t account, const std::string& device, const std::string& bundleID,
                              const std::optional<std::string>& searchID) {
    std::lock_guard guard(_lock);
    auto ended = std::erase_if(_waiting, [&](const Waiting& waiting) {
        return waiting.search.account == account && waiting.search.device == device &&
               waiting.search.bundleID == bundleID && (!searchID || waiting.id == *searchID);
    });
    // Only a named search can also take back an answer that was matched but not fetched. The other
    // members keep theirs.
    if (searchID)
        if (auto found = _matched.find(*searchID);
            found != _matched.end() && found->second.account == account && found->second.device == device) {
            _matched.erase(found);
            ++ended;
        }
    return ended > 0;
}

// Greedy: takes the members in turn as seed, oldest first, and adds whoever still fits. It returns
// positions in _waiting, which hold only until something is erased there.
std::vector<std::size_t> ArenetMatchmaker::pickGroup(const std::vector<std::size_t>& members, double now) const {
    for (std::size_t seed : members) {
        const ArenetSearch& first = _waiting[seed].search;
        std::vector<std::size_t> chosen{seed};
        std::set<std::int64_t> accounts{first.account};
        std::uint32_t roles = first.roles;
        int sum = first.weight, most = first.maxPlayers, least = first.minPlayers;
        // The gather time runs from the newest chosen search. With starts at 0 and 2 and room
        // left, the match forms at 5, not at 3.
        double newest = _waiting[seed].started;
        for (std::size_t other : members) {
            const ArenetSearch& next = _waiting[other].search;
            // The limits narrow with each member. A seed with weight 1 and maximum 4 that meets a
            // weight 1 with maximum 2 gives cap 2 and sum 2; a third search would make 3 and is
            // passed over. The last test refuses a newcomer that would leave the minimum above the
            // maximum.
            int cap = std::min(most, next.maxPlayers);
            if (other == seed || accounts.count(next.account) || (roles & next.roles) || sum + next.weight > cap ||
                std::max(least, next.minPlayers) > cap)
                continue;
            chosen.push_back(other);
            accounts.insert(next.account);
            roles |= next.roles;
            sum += next.weight;
            most = cap;
            least = std::max(least, next.minPlayers);
            newest = std::max(newest, _waiting[other].started);
        }
        // A search that already brings enough players (a match adding to itself, a host with the invitees who
        // accepted) may form alone: it then ends with nobody new.
        bool fits = sum >= least && sum <= most;
        // A full match has nothing to wait for and forms at once. Otherwise the next seed is
        // tried, so a younger search can be matched before an older one that does not fit yet.
        if (fits && (sum == most || now - newest >= GatherSeconds))
            return chosen;
    }
    return {};
}

// Needs a non-empty list of distinct positions. The members share one session token, but each gets
// a ticket of its own. A lone member gets an empty "matches" list.
void ArenetMatchmaker::form(const std::vector<std::size_t>& members, double now, std::size_t match,
                            std::vector<ArenetMatchedMember>& told) {
    SysData sessionToken = ArenetRandomBytes(SessionTokenBytes);
    int players = 0;
    Session session{_waiting[members.front()].search.bundleID, {}, now};
    for (std::size_t index : members) {
        const Waiting& member = _waiting[index];
        players += member.search.weight;
        session.members.push_back({member.search.account, member.search.playerID, member.search.device, member.id});
        SysArray matches;
        for (std::size_t otherIndex : members) {
            if (otherIndex == index)
                continue;
            const ArenetSearch& other = _waiting[otherIndex].search;
            SysDictionary entry{{"player-id", other.playerID}};
            if (!other.serverHosted) {
                entry.emplace("num-players", other.weight);
                entry.emplace("client-data", other.clientData);
                // Two devices whose outside ports change with the destination cannot meet directly.
                if (natTypeOf(member.search) == ChangingAddressType && natTypeOf(other) == ChangingAddressType)
                    entry.emplace("relay", true);
            }
            matches.emplace_back(std::move(entry));
        }
        SysDictionary answer{{"rid", member.id},
                             {"matches", std::move(matches)},
                             {"session-token", sessionToken},
                             {"ticket", ArenetRandomBytes(TicketBytes)}};
        _matched[member.id] = Matched{member.search.account, member.search.device, std::move(answer), now};
        told.push_back({member.search.account, member.search.device, member.id, member.search.bundleID, match});
    }
    if (_sessions.size() >= MostSessions) {
        auto oldest = std::min_element(_sessions.begin(), _sessions.end(),
                                       [](const auto& a, const auto& b) { return a.second.formed < b.second.formed; });
        _sessions.erase(oldest);
    }
    // The raw token bytes are the key; membersOf builds the same key from the token it is given.
    _sessions[std::string(sessionToken.view())] = std::move(session);
    const ArenetSearch& first = _waiting[members.front()].search;
    _formed.push_back({first.bundleID, first.group, players, now});
    std::vector<std::size_t> sorted(members);
    // Erases from the highest position down, since an erase shifts what follows: with 1 and 3,
    // removing 1 first would move the other search to 2. This comes last because the code above
    // still reads these entries.
    std::sort(sorted.rbegin(), sorted.rend());
    for (std::size_t index : sorted)
        _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<ArenetMatchedMember> ArenetMatchmaker::matchDue(double now) {
    std::lock_guard guard(_lock);
    forgetStale(now);
    std::vector<ArenetMatchedMember> told;
    std::size_t matches = 0;
    // Starts over after each match, because form has shifted the positions. It ends because a
    // formed match removes at least one search.
    for (bool formed = true; formed;) {
        formed = false;
        for (std::size_t seed = 0; seed < _waiting.size() && !formed; ++seed) {
            std::vector<std::size_t> group;
            for (std::size_t index = 0; index < _waiting.size(); ++index)
                if (sameGroup(_waiting[index].search, _waiting[seed].search))
                    group.push_back(index);
            if (group.front() != seed)
                continue; // each group once, from its oldest search
            if (auto members = pickGroup(group, now); !members.empty()) {
                form(members, now, matches++, told);
                formed = true;
            }
        }
    }
    return told;
}

// A wrong account or device gets Unknown, just like an unknown identifier, and so does a second
// fetch of the same answer.
ArenetSearchState ArenetMatchmaker::fetch(const std::string& searchID, std::int64_t account, const std::string& device,
                                          double now) {
    std::lock_guard guard(_lock);
    ArenetSearchState state;
    if (auto found = _matched.find(searchID);
        found != _matched.end() && found->second.account == account && found->second.device == device) {
        state.stage = ArenetSearchState::Stage::Matched;
        state.answer = std::move(found->second.answer);
        _matched.erase(found);
        return state;
    }
    for (Waiting& waiting : _waiting) {
        if (waiting.id != searchID || waiting.search.account != account || waiting.search.device != device)
            continue;
        // This keeps the search alive: forgetStale drops it once AbandonedSeconds pass without an
        // ask.
        waiting.lastAsked = now;
        state.stage = ArenetSearchState::Stage::Waiting;
        // For a search started at 100, an ask at 101 gives 2 seconds, the rest of the gather time.
        // At 104 that time is over, and the answer is the full 10.
        double gathered = waiting.started + GatherSeconds - now;
        state.askAgainIn = gathered > 0 ? std::min(gathered, LongestAskInterval) : LongestAskInterval;
        break;
    }
    return state;
}

// Adds up the weights of the searches, not the number of matches. Stale entries go first, so what
// remains lies within the window.
std::int64_t ArenetMatchmaker::flowRate(const std::string& bundleID, std::optional<std::uint64_t> group, double now) {
    std::lock_guard guard(_lock);
    forgetStale(now);
    std::int64_t players = 0;
    for (const Formed& formed : _formed)
        if (formed.bundleID == bundleID && (!group || formed.group == *group))
            players += formed.players;
    return players;
}

std::optional<std::pair<ArenetSessionMember, ArenetSessionMember>>
ArenetMatchmaker::membersOf(const SysData& sessionToken, const std::string& bundleID, std::int64_t account,
                            const std::string& device, const std::string& peerPlayerID) {
    std::lock_guard guard(_lock);
    auto found = _sessions.find(std::string(sessionToken.view()));
    if (found == _sessions.end() || found->second.bundleID != bundleID)
        return std::nullopt;
    const ArenetSessionMember* self = nullptr;
    const ArenetSessionMember* peer = nullptr;
    for (const ArenetSessionMember& member : found->second.members) {
        if (member.account == account && member.device == device)
            self = &member;
        else if (member.playerID == peerPlayerID)
            peer = &member;
    }
    // Also refuses a peer with the caller's own player ID, such as the same player on another
    // device.
    if (!self || !peer || self->playerID == peer->playerID)
        return std::nullopt;
    // Returns copies, as the pointers lead into a session that may be erased once the lock is
    // released.
    return std::pair{*self, *peer};
}

bool ArenetMatchmaker::addRelayPush(const std::string& searchID, const SysDictionary& push) {
    std::lock_guard guard(_lock);
    auto found = _matched.find(searchID);
    if (found == _matched.end())
        return false;
    // The first push turns the entry into an array; later ones are appended to it.
    SysValue& pushes = found->second.answer["relay-pushes"];
    if (!pushes.array())
        pushes = SysArray();
    pushes.array()->push_back(push);
    return true;
}

// Runs at the start of start, matchDue and flowRate. An entry exactly as old as its limit is kept.
// _formed can be trimmed from the front alone because form appends in order of time.
void ArenetMatchmaker::forgetStale(double now) {
    std::erase_if(_sessions, [&](const auto& entry) { return now - entry.second.formed > SessionKeptSeconds; });
    std::erase_if(_waiting, [&](const Waiting& waiting) { return now - waiting.lastAsked > AbandonedSeconds; });
    std::erase_if(_matched, [&](const auto& entry) { return now - entry.second.formed > MatchedKeptSeconds; });
    while (!_formed.empty() && now - _formed.front().when > FlowWindowSeconds)
        _formed.pop_front();
}

} // namespace ludora::arenet
