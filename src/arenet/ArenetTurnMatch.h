#pragma once

// A turn-based match as the service keeps it, and the rules of its turns. A seat
// without an account is open; the words of the statuses are those that the
// library reads.

#include "ArenetDatabase.h"

#include "ludora/core/records/LDTurnBasedMatchInternal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora::arenet {

class ArenetService;

namespace ArenetSeatStatus {
inline constexpr const char* Invited = "Invited";
inline constexpr const char* Declined = "Declined";
inline constexpr const char* Open = "Matching";
inline constexpr const char* Active = "Active";
inline constexpr const char* Done = "Inactive";
} // namespace ArenetSeatStatus

namespace ArenetMatchStatus {
inline constexpr const char* Active = "Active";
inline constexpr const char* Matching = "Matching"; // a seat is open
inline constexpr const char* Complete = "Complete";
} // namespace ArenetMatchStatus

struct ArenetTurnSeat {
    int slot = 0;
    std::optional<std::int64_t> account; // none for an open seat
    std::string status;
    std::int32_t outcome = 0;
    std::optional<double> lastTurn;
    std::optional<std::int64_t> invitedBy;
    std::optional<std::string> inviteMessage;
    bool announced = false; // an invited seat that has been current, and so is shown as an invitation
    bool removed = false;   // hidden from its player's list
    bool answered = false;  // an invitation that the player accepted outside the game, for the game to accept

    bool isOpen() const { return !account; }
    /// Whether the seat can still take a turn: an open, invited or active one.
    bool canPlay() const;
};

struct ArenetTurnMatch {
    std::int64_t id = 0;
    std::string sessionID;
    std::string game;
    std::uint64_t bucket = 0;
    std::string status = ArenetMatchStatus::Matching;
    int minPlayers = 2;
    int maxPlayers = 2;
    double created = 0;
    int currentSlot = 0; // -1 once complete
    int turnNumber = 0;
    std::optional<double> lastTurn;
    std::optional<std::string> message;
    std::optional<std::vector<std::uint8_t>> data;
    std::optional<std::string> reason;
    std::vector<ArenetTurnSeat> seats; // by slot

    bool isComplete() const { return status == ArenetMatchStatus::Complete; }
    /// The caller's seat; nullptr when the account holds none.
    ArenetTurnSeat* seatOf(std::int64_t account);
    ArenetTurnSeat* currentSeat();
    /// The first seat after `slot`, going round, that can still play (never `slot` itself).
    std::optional<int> nextPlayableAfter(int slot) const;
    /// A match with one player or none able to play, and no open seat, is over.
    bool hasTooFewPlayers() const;
    /// Sets the status from the seats: Matching while a seat is open, else Active.
    void refreshStatus();
    /// Ends the match: every seat that can still play becomes done, nobody's turn.
    void finish();
};

/// The matches in the database. Call with the database's lock held.
class ArenetTurnMatches {
public:
    static std::optional<ArenetTurnMatch> load(ArenetDatabase& database, const std::string& sessionID);
    /// Writes a new match (its id is set) or the changes of a loaded one.
    static void save(ArenetDatabase& database, ArenetTurnMatch& match);
    /// The caller's matches of a game that the caller has not removed, oldest first.
    static std::vector<std::string> listed(ArenetDatabase& database, std::int64_t account, const std::string& game);
    /// The matches of every game that invite the player and wait for its answer: shown, not over, and not
    /// already accepted outside the game (the game then accepts on the player's behalf).
    static std::vector<std::string> awaitingAnswer(ArenetDatabase& database, std::int64_t account);
    /// A waiting match of the group, whose turn is on an open seat, that the account is not in and whose seat
    /// count lies between `least` and `most`.
    static std::optional<std::string> waiting(ArenetDatabase& database, const std::string& game, std::uint64_t bucket,
                                              std::int64_t account, int least, int most);
    /// The account's matches of the game that are not complete.
    static int running(ArenetDatabase& database, std::int64_t account, const std::string& game);
    /// A new random session identifier.
    static std::string newSessionID();

    /// The library's record of a match; the data only when asked for.
    static Ref<LDTurnBasedMatchInternal> record(ArenetService& service, const ArenetTurnMatch& match, bool withData);
};

} // namespace ludora::arenet
