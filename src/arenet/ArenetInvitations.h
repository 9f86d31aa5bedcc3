#pragma once

// Invitations to real-time matches, in memory, and the two pending stores of a
// player's games in the database (the invite a device accepted, the players a
// player chose to invite). An invitation is addressed to devices: each device of
// an invited player is asked, and answers, on its own. Its session token stays
// valid while the service runs, since a match re-invites under it long after the
// invitation was answered. Call every member with the database's lock held.

#include "ArenetDevices.h"

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora::arenet {

class ArenetService;

enum class ArenetInviteeState { Invited, Accepted, Declined, Withdrawn };

struct ArenetInvitee {
    std::int64_t account = 0;
    std::string playerID;
    ArenetDevice device;
    ArenetInviteeState state = ArenetInviteeState::Invited;
    /// The device's game has accepted in the game: the player has joined the others of the match.
    bool joined = false;
};

struct ArenetInvitation {
    std::string id;
    SysData sessionToken;
    std::int64_t inviter = 0;
    std::string inviterPlayerID;
    ArenetDevice inviterDevice;
    std::string bundleID;
    bool hosted = false;
    std::string message;
    SysData inviterBlob;  // the inviter's connection data
    SysData inviterNatIP; // and its outside address
    /// The inviter said the invitation is over: no more invitees are awaited.
    bool complete = false;
    double created = 0;
    std::vector<ArenetInvitee> invitees;
    /// The players whose decline the inviter has been told of.
    std::vector<std::int64_t> declinedPlayers;

    ArenetInvitee* inviteeOn(std::int64_t account, const std::string& device);
    /// Whether the account takes part: the inviter or one of the invitees.
    bool involves(std::int64_t account) const;
};

/// What a withdrawal did: the invitees it reached.
struct ArenetWithdrawal {
    std::vector<ArenetInvitee> withdrawn;
};

class ArenetInvitations {
public:
    static constexpr std::size_t MostInvitees = 16;
    static constexpr std::size_t LargestConnectionData = 4096;
    static constexpr std::size_t LongestMessage = 1000;
    /// A device that has not answered an invitation for this long has declined it with no answer (reason 3).
    static constexpr double UnansweredSeconds = 120;

    ArenetInvitation& add(ArenetInvitation invitation);
    ArenetInvitation* byID(const std::string& id);
    /// The latest invitation under a session token that the account takes part in.
    ArenetInvitation* byToken(const SysData& token, std::int64_t account);
    /// The latest invitation of this inviter's device and game that is not complete.
    ArenetInvitation* openOf(std::int64_t inviter, const std::string& device, const std::string& bundleID);
    /// The latest invitation of this inviter that is not complete and still awaits or holds an invitee.
    ArenetInvitation* openOf(std::int64_t inviter, const std::string& bundleID);
    /// Of the invitations of the game under a session token: the caller (by account and device) and the player
    /// `peerPlayerID`, each as an inviter or as an invitee who accepted. None unless both take part.
    std::optional<std::pair<ArenetInvitee, ArenetInvitee>> partiesOf(const SysData& token, const std::string& bundleID,
                                                                     std::int64_t account, const std::string& device,
                                                                     const std::string& peerPlayerID);
    /// The invitations that wait for an answer on this device.
    std::vector<const ArenetInvitation*> awaitingAnswer(std::int64_t account, const std::string& device);
    /// The invitees of the inviter's open hosted invitation of the game who accepted.
    int acceptedHostedInvitees(std::int64_t inviter, const std::string& bundleID);

    /// Declines for the devices that left the invitation unanswered too long. Answers how many it declined for.
    std::size_t expireUnanswered(ArenetService& service, double now);

    /// One device declines: the inviter hears of it for reason 1 at once, for the others once every device of
    /// the player has declined or been withdrawn, and of each player once.
    static void decline(ArenetService& service, ArenetInvitation& invitation, ArenetInvitee& invitee, int reason);
    /// Withdraws the invitation from an invitee's device: drops its stored invite and tells the device.
    static void withdraw(ArenetService& service, ArenetInvitation& invitation, ArenetInvitee& invitee);
    /// Tells an invited device that an invitation asks for its answer.
    static void announce(ArenetService& service, const ArenetInvitation& invitation, const ArenetInvitee& invitee);
    /// The invite dictionary that the invitee's game receives.
    static SysDictionary inviteDictionary(ArenetService& service, const ArenetInvitation& invitation,
                                          const ArenetInvitee& invitee);

private:
    std::map<std::string, ArenetInvitation> _invitations;
    std::vector<std::string> _order; // identifiers, oldest first
};

/// The pending stores. A fetch takes what it answers out of the store.
class ArenetPending {
public:
    static void storeAcceptedInvite(ArenetService& service, const ArenetInvitee& invitee,
                                    const ArenetInvitation& invitation, const SysDictionary& invite);
    static std::optional<SysDictionary> takeAcceptedInvite(ArenetService& service, std::int64_t account,
                                                           const std::string& device, const std::string& bundleID);
    static void dropAcceptedInvite(ArenetService& service, std::int64_t account, const std::string& device,
                                   const std::string& inviteID);
    static void storePlayersToInvite(ArenetService& service, std::int64_t account, const std::string& bundleID,
                                     const std::vector<std::string>& players);
    static std::optional<std::vector<std::string>> takePlayersToInvite(ArenetService& service, std::int64_t account,
                                                                       const std::string& bundleID);
    /// Posts the notice of each store that holds something for the game on that device again.
    static void repeatNotices(ArenetService& service, std::int64_t account, const std::string& device,
                              const std::string& bundleID);
};

} // namespace ludora::arenet
