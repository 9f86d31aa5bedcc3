#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDInvite;
class LDMatch;
class LDMatchPlayersDataRequest;
class LDMatchRequest;
class LDResponse;

// Store-bag keys of the peer library's servers and options.
inline constexpr const char* LDNatProbeMain0Key = "ld-natprobe-main0";
inline constexpr const char* LDNatProbeMain1Key = "ld-natprobe-main1";
inline constexpr const char* LDNatProbeCohortKey = "ld-natprobe-cohort";
inline constexpr const char* LDRVXKey = "ld-rvx";
inline constexpr const char* LDICETimeoutKey = "ld-p2p-ice-timeout";
inline constexpr const char* LDNATTimeoutKey = "ld-p2p-nat-type-timeout";
inline constexpr const char* LDConnectionBlobMaxBytesKey = "ld-p2p-blob-size-max";

/// The process's one matchmaker: finds players for real-time matches through
/// arenad, adds players to a match, cancels the running search, reports the
/// matchmaking activity, and hands the game the invitations that the user
/// accepted outside it. At most one search runs; a new one cancels it.
/// Called on the main thread; every handler runs once, on the main queue, and
/// a missing handler is allowed.
class LDMatchmaker : public SysObject {
public:
    using PlayerIDs = std::optional<std::vector<std::string>>;
    /// Exactly one of the two is given: an accepted invite, or players to invite.
    using InviteHandler = std::function<void(const Ref<LDInvite>& acceptedInvite, const PlayerIDs& playersToInvite)>;
    using MatchHandler = std::function<void(const Ref<LDMatch>& match, const Ref<SysError>& error)>;
    using PlayerIDsHandler = std::function<void(const PlayerIDs& playerIDs, const Ref<SysError>& error)>;
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;
    using ComboHandler =
        std::function<void(std::int64_t playerCount, const Ref<LDMatch>& match, const Ref<SysError>& error)>;
    using ActivityHandler = std::function<void(std::int64_t activity, const Ref<SysError>& error)>;
    /// What a search reports: (0, none, none, error) for any failure.
    using SearchHandler = std::function<void(std::int64_t playerCount, const Ref<LDMatch>& match,
                                             const PlayerIDs& playerIDs, const Ref<SysError>& error)>;

    /// Made on first use, from any thread; it registers itself with the local player.
    static Ref<LDMatchmaker> sharedMatchmaker();

    LDMatchmaker() = default;
    ~LDMatchmaker() override;
    void didConstruct() override;

    // Searches. The game's request is copied at the call; later changes to it do not reach the search.
    /// A peer-to-peer match, already connecting to the matched players.
    void findMatchForRequestWithCompletionHandler(const Ref<LDMatchRequest>& request, MatchHandler handler);
    /// The identifiers of the players matched for a server-hosted match.
    void findPlayersForHostedMatchRequestWithCompletionHandler(const Ref<LDMatchRequest>& request,
                                                               PlayerIDsHandler handler);
    /// Matches more players into `match`.
    void addPlayersToMatchMatchRequestCompletionHandler(const Ref<LDMatch>& match, const Ref<LDMatchRequest>& request,
                                                        ErrorHandler handler);
    /// The matchmaker screen's search after its invitees: tells the match's players how many were matched.
    void addPlayersToInviteWithMatchMatchRequestCompletionHandler(const Ref<LDMatch>& match,
                                                                  const Ref<LDMatchRequest>& request,
                                                                  ComboHandler handler);
    /// The same for a hosted match: the existing identifiers, then the matched ones.
    void
    addPlayersForHostedMatchRequestExistingPlayerIDsCompletionHandler(const Ref<LDMatchRequest>& request,
                                                                      const std::vector<std::string>& existingPlayerIDs,
                                                                      PlayerIDsHandler handler);
    /// The search that the five above run.
    void matchWithRequestCurrentMatchCurrentPlayerIDsComboServerHostedCompletionHandler(
        const Ref<LDMatchRequest>& request, const Ref<LDMatch>& currentMatch, const PlayerIDs& currentPlayerIDs,
        bool combo, bool serverHosted, SearchHandler handler);
    /// Ends the running search with error 2, and tells the service; nothing when none runs.
    void cancel();
    bool isMatchingPlayers() const { return _search != nullptr; }
    /// The running search's request; none while none runs.
    Ref<LDMatchPlayersDataRequest> matchPlayersDataRequest() const;

    // Activity: players matched per minute.
    void queryPlayerGroupActivityWithCompletionHandler(std::uint32_t playerGroup, ActivityHandler handler);
    void queryActivityWithCompletionHandler(ActivityHandler handler);

    // The peer library's servers and options, from the store bag.
    void loadConnectivitySettingsWithCompletionHandler(ErrorHandler handler);
    static void setConnectivitySettings(const SysDictionary& storeBagValues);

    // Invitations accepted outside the game.
    /// Keeps the handler and looks for an invitation. Setting the handler held again (both none, or the
    /// same plain function) does nothing.
    void setInviteHandler(InviteHandler handler);
    const InviteHandler& inviteHandler() const { return _inviteHandler; }
    /// Fetches an accepted invite, or else players to invite, and hands it to the invite handler.
    /// Any thread; it runs on the main thread. Dropped while a look-up runs.
    void lookForInvite();
    /// An accepted invite ends the running search.
    void localPlayerAcceptedGameInvite(const SysNotification& notice);

private:
    struct Search;

    void startSearch(const Ref<Search>& search);
    void cancelSearch(const Ref<Search>& search);
    void startPeerToPeerSearch(const Ref<Search>& search);
    void connectionDataArrived(const Ref<Search>& search, const std::optional<SysData>& data,
                               const Ref<SysError>& error);
    void searchAnswered(const Ref<Search>& search, const Ref<LDResponse>& response);
    void peerToPeerSearchAnswered(const Ref<Search>& search);
    void endSearch(const Ref<Search>& search, std::int64_t playerCount, const Ref<LDMatch>& match,
                   const PlayerIDs& playerIDs, const Ref<SysError>& error);
    void lookForPlayersToInvite();
    void callInviteHandler(const Ref<LDInvite>& invite, const PlayerIDs& playersToInvite);

    Ref<Search> _search;
    InviteHandler _inviteHandler;
    bool _lookingForInvite = false;
    SysSubscription _acceptedInviteObservation;
};

} // namespace ludora
