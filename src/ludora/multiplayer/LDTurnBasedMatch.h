#pragma once

#include "ludora/core/records/LDTurnBasedMatchInternal.h"
#include "ludora/host/base/SysError.h"
#include "ludora/multiplayer/LDTurnBasedParticipant.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDMatchRequest;

/// The state of a turn-based match.
enum class LDTurnBasedMatchStatus : std::int32_t {
    Unknown = 0,
    Open = 1,
    Ended = 2,
    Matching = 3,
};

/// What a turn-based search asks for, taken from the game's match request when the search starts, so
/// that a change to the request afterwards has no effect on it.
struct LDTurnBasedMatchCriteria {
    std::uint64_t playerGroup = 0;
    std::uint32_t minPlayers = 2;
    std::uint32_t maxPlayers = 2;
};

/// A turn-based match, over its record. Loads by identifier make new match objects; only
/// `loadMatchDataWithCompletionHandler` refreshes one in place, handing the new records to the
/// same participant objects. Main thread only; every handler runs on the main queue.
class LDTurnBasedMatch : public SysObject {
public:
    using ErrorHandler = std::function<void(const Ref<SysError>& error)>;
    using MatchHandler = std::function<void(const Ref<LDTurnBasedMatch>& match, const Ref<SysError>& error)>;
    using MatchesHandler = std::function<void(const std::optional<std::vector<Ref<LDTurnBasedMatch>>>& matches,
                                              const Ref<SysError>& error)>;
    using DataHandler = std::function<void(const std::optional<SysData>& matchData, const Ref<SysError>& error)>;

    /// A match over `internal`, or over an empty record.
    explicit LDTurnBasedMatch(Ref<LDTurnBasedMatchInternal> internal = nullptr);

    const Ref<LDTurnBasedMatchInternal>& internal() const { return _internal; }
    /// Holds `internal` and hands its participant records to the participants of the same slots.
    void setInternal(Ref<LDTurnBasedMatchInternal> internal);
    const std::vector<Ref<LDTurnBasedParticipant>>& participants() const { return _participants; }
    void setParticipants(std::vector<Ref<LDTurnBasedParticipant>> participants) {
        _participants = std::move(participants);
    }

    /// The record's session identifier.
    const std::optional<std::string>& matchID() const { return _internal->sessionID; }
    const std::optional<SysDate>& creationDate() const { return _internal->creationDate; }
    const std::optional<SysDate>& lastTurnDate() const { return _internal->lastTurnDate; }
    std::int32_t turnNumber() const { return _internal->turnNumber; }
    const std::optional<SysData>& matchData() const { return _internal->matchData; }
    const std::optional<std::string>& message() const { return _internal->message; }
    void setMessage(std::optional<std::string> message) { _internal->message = std::move(message); }

    LDTurnBasedMatchStatus status() const;
    /// The last turn's date, else the creation date: what match lists sort by.
    std::optional<SysDate> dateSortKey() const;
    /// The participant whose turn it is; none when the record's index is outside the list.
    Ref<LDTurnBasedParticipant> currentParticipant() const;
    void setCurrentParticipant(const Ref<LDTurnBasedParticipant>& participant);
    /// The participant with the latest last turn (the earlier slot of equal dates).
    Ref<LDTurnBasedParticipant> previousParticipant() const;
    Ref<LDTurnBasedParticipant> previousParticipantOrFirstKnownPlayer() const;
    Ref<LDTurnBasedParticipant> localPlayerParticipant() const;
    /// The earliest winner, else the earliest tied participant, else the latest of the others.
    Ref<LDTurnBasedParticipant> firstWinnerOrTiedOrLastLoser() const;

    // The service's side. Handlers may be empty.
    void acceptInviteWithCompletionHandler(MatchHandler handler);
    void declineInviteWithCompletionHandler(ErrorHandler handler);
    void removeWithCompletionHandler(ErrorHandler handler);
    /// Reloads this match in place, with its data.
    void loadMatchDataWithCompletionHandler(DataHandler handler);
    void endTurnWithNextParticipantMatchDataCompletionHandler(const Ref<LDTurnBasedParticipant>& next,
                                                              const std::optional<SysData>& matchData,
                                                              ErrorHandler handler);
    void participantQuitInTurnWithOutcomeNextParticipantMatchDataCompletionHandler(
        std::int32_t outcome, const Ref<LDTurnBasedParticipant>& next, const std::optional<SysData>& matchData,
        ErrorHandler handler);
    void participantQuitOutOfTurnWithOutcomeWithCompletionHandler(std::int32_t outcome, ErrorHandler handler);
    /// Every participant needs a valid outcome first.
    void endMatchInTurnWithMatchDataCompletionHandler(const std::optional<SysData>& matchData, ErrorHandler handler);

    /// Joins a waiting match that fits the request, or starts a new one. The request is read now: changing it
    /// afterwards does not change the search. An invalid request fails with error 13.
    static void findMatchForRequestWithCompletionHandler(const Ref<LDMatchRequest>& request, MatchHandler handler);
    /// Joins a waiting match of the criteria or starts a new one.
    static void findMatchForCriteriaWithCompletionHandler(const LDTurnBasedMatchCriteria& criteria, bool criteriaValid,
                                                          MatchHandler handler);
    /// The local player's matches, loaded afresh without their data.
    static void loadMatchesWithCompletionHandler(MatchesHandler handler);
    /// The local player's matches as the match list gives them (an empty list when there are none).
    static void loadTurnBasedMatchSummaries(MatchesHandler handler);
    static void
    loadTurnBasedMatchDetailsForMatchIDsLoadGameDataWithCompletionHandler(const std::vector<std::string>& matchIDs,
                                                                          bool loadGameData, MatchesHandler handler);
    /// One match with its data; error 1 when the answer does not hold exactly that one.
    static void loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(const std::optional<std::string>& matchID,
                                                                             MatchHandler handler);

    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override { return _internal->hash(); }
    std::string description() const override;

private:
    bool isParticipant(const Ref<LDTurnBasedParticipant>& participant) const;
    void markDone(const Ref<LDTurnBasedParticipant>& participant, std::int32_t outcome);
    void setMatchData(const std::optional<SysData>& matchData) { _internal->matchData = matchData; }

    std::vector<Ref<LDTurnBasedParticipant>> _participants;
    Ref<LDTurnBasedMatchInternal> _internal;
};

} // namespace ludora
