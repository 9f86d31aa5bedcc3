// Turn-based matches: creating and joining, the match list, turns, resigning, ending, invitations and the
// queue of turn events. The service trusts nothing that a device says about the match beyond the caller's
// own move: it checks that the caller holds a seat and, for a turn, that it is the caller's, and echoed
// statuses of other players change nothing.

#include "ArenetOperations.h"
#include "ArenetRecentMatches.h"
#include "ArenetService.h"
#include "ArenetTurnEvents.h"
#include "ArenetTurnMatch.h"
#include "ArenetWire.h"

#include <algorithm>
#include <set>

namespace ludora::arenet {

namespace {

constexpr int mostSeats = 16;
constexpr int mostRunningMatches = 50;
constexpr std::size_t largestMatchData = 64u << 10;
constexpr std::size_t longestMessage = 1000;
constexpr std::size_t mostIdentifiers = 100;
// The service's status for a player who has too many matches running.
constexpr int tooManyMatches = 5068;

ArenetAnswer refuse(std::string reason) {
    return ArenetAnswer::failure(ArenetStatus::InvalidParameter, std::move(reason));
}

std::optional<std::int64_t> integerIn(const ArenetCall& call, std::string_view name) {
    const SysValue* value = call.field(name);
    if (!value || (value->kind() != SysValue::Kind::Int && value->kind() != SysValue::Kind::UInt))
        return std::nullopt;
    return value->int64Value();
}

bool isDoneOutcome(std::int64_t outcome) {
    std::int64_t basic = outcome & ~std::int64_t{0x00FF0000};
    return outcome >= 0 && outcome <= INT32_MAX && basic >= 1 && basic <= 9;
}

/// The match that the body's "session-id" names, with the caller's seat in it.
struct Seated {
    ArenetTurnMatch match;
    int slot = -1;
    ArenetTurnSeat& seat() { return match.seats[static_cast<std::size_t>(slot)]; }
};

std::optional<Seated> seatedMatch(ArenetCall& call, ArenetAnswer* refusal) {
    auto sessionID = call.text("session-id");
    std::optional<ArenetTurnMatch> match;
    if (sessionID)
        match = ArenetTurnMatches::load(call.service.database(), *sessionID);
    ArenetTurnSeat* seat = match ? match->seatOf(call.caller().id) : nullptr;
    if (!seat || match->game != call.bundleID) {
        *refusal = refuse("no such match of this player");
        return std::nullopt;
    }
    int slot = seat->slot;
    return Seated{std::move(*match), slot};
}

/// The match data and message of a turn or an ending, checked against their bounds.
bool takeTurnContents(ArenetCall& call, ArenetTurnMatch& match, const char* messageKey, ArenetAnswer* refusal) {
    const SysValue* data = call.field("game-state");
    if (data && !data->data()) {
        *refusal = refuse("game-state must be data");
        return false;
    }
    if (data && data->data()->size() > largestMatchData) {
        *refusal = refuse("the match data is too large");
        return false;
    }
    auto message = call.text(messageKey);
    if (message && message->size() > longestMessage) {
        *refusal = refuse("the message is too long");
        return false;
    }
    if (data)
        match.data = data->data()->bytes;
    match.message = message;
    return true;
}

/// Who hears of what once a match has changed: the new current player of a turn, or everyone else of an end.
void tellPlayers(ArenetService& service, const ArenetTurnMatch& match, std::int64_t mover, int previousSlot) {
    if (match.isComplete()) {
        for (const auto& seat : match.seats)
            if (seat.account && *seat.account != mover && seat.status != ArenetSeatStatus::Declined && !seat.removed)
                ArenetTurnEvents::queue(service, *seat.account, match.game, match.sessionID, ArenetTurnEvent::Ended);
        return;
    }
    const auto& current = match.seats[static_cast<std::size_t>(match.currentSlot)];
    if (current.account && (*current.account != mover || match.currentSlot != previousSlot))
        ArenetTurnEvents::queue(service, *current.account, match.game, match.sessionID, ArenetTurnEvent::Turn);
}

/// Saves the match and tells its players of the mover's move from `previousSlot`, both or neither.
void saveAndTell(ArenetService& service, ArenetTurnMatch& match, std::int64_t mover, int previousSlot) {
    ArenetDatabase& database = service.database();
    database.transaction([&] {
        ArenetTurnMatches::save(database, match);
        tellPlayers(service, match, mover, previousSlot);
    });
}

/// Puts the turn on `slot` (an invitation then shows to its player), or ends a match that cannot go on.
void moveTurn(ArenetTurnMatch& match, std::optional<int> slot) {
    if (!slot || match.hasTooFewPlayers()) {
        match.finish();
        return;
    }
    match.currentSlot = *slot;
    auto& seat = match.seats[static_cast<std::size_t>(*slot)];
    if (seat.status == ArenetSeatStatus::Invited)
        seat.announced = true;
    match.refreshStatus();
}

/// The players who are in the match (have taken a seat and not declined it), but `account`.
std::vector<std::int64_t> playersBesides(const ArenetTurnMatch& match, std::int64_t account) {
    std::vector<std::int64_t> players;
    for (const auto& seat : match.seats)
        if (seat.account && *seat.account != account &&
            (seat.status == ArenetSeatStatus::Active || seat.status == ArenetSeatStatus::Done))
            players.push_back(*seat.account);
    return players;
}

ArenetAnswer sessionAnswer(const std::string& sessionID) {
    ArenetAnswer answer;
    answer.result = SysDictionary{{"session-id", sessionID}};
    return answer;
}

/// Seats the caller in a waiting match of the group; nothing when none fits.
std::optional<std::string> joinWaiting(ArenetCall& call, std::uint64_t bucket, int least, int most) {
    ArenetDatabase& database = call.service.database();
    auto sessionID = ArenetTurnMatches::waiting(database, call.bundleID, bucket, call.caller().id, least, most);
    if (!sessionID)
        return std::nullopt;
    auto match = ArenetTurnMatches::load(database, *sessionID);
    ArenetTurnSeat* seat = match ? match->currentSeat() : nullptr;
    if (!seat || !seat->isOpen())
        return std::nullopt;
    seat->account = call.caller().id;
    seat->status = ArenetSeatStatus::Active;
    match->refreshStatus();
    ArenetTurnMatches::save(database, *match);
    ArenetRecentMatches::noteJoined(database, match->game, call.caller().id, playersBesides(*match, call.caller().id),
                                    call.now);
    return sessionID;
}

} // namespace

ArenetAnswer tbCreateSession(ArenetCall& call) {
    const SysValue* bucketValue = call.field("bucket-id");
    auto least = integerIn(call, "min-players");
    auto most = integerIn(call, "max-players");
    if (!least || !most || *least < 2 || *most < *least || *most > mostSeats)
        return refuse("min-players and max-players must lie between 2 and 16");
    std::uint64_t bucket = bucketValue && bucketValue->isNumber() ? bucketValue->uint64Value() : 0;
    const SysValue* invitesValue = call.field("invites");
    const SysArray* invites = invitesValue ? invitesValue->array() : nullptr;
    if (invites && invites->size() >= static_cast<std::size_t>(*most))
        return refuse("more invitees than seats");

    ArenetService& service = call.service;
    ArenetDatabase& database = service.database();
    std::lock_guard guard(database.lock());
    if (!service.games().find(database, call.bundleID))
        return ArenetAnswer::failure(ArenetStatus::UnknownGame, "the service does not know the game");
    // Invitees are checked before anything is written.
    std::vector<ArenetTurnSeat> invited;
    std::set<std::int64_t> seen{call.caller().id};
    for (const SysValue& entry : invites ? *invites : SysArray{}) {
        const SysValue* identifier = entry["player-id"];
        auto account = identifier && identifier->string() ? ArenetAccounts::byPlayerID(database, *identifier->string())
                                                          : std::nullopt;
        if (!account)
            return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "an invitee does not exist");
        if (!seen.insert(account->id).second)
            return refuse("a player is invited twice, or invites itself");
        const SysValue* message = entry["invite-message"];
        ArenetTurnSeat seat;
        seat.account = account->id;
        seat.status = ArenetSeatStatus::Invited;
        seat.invitedBy = call.caller().id;
        if (message && message->string()) {
            if (message->string()->size() > longestMessage)
                return refuse("the invitation message is too long");
            seat.inviteMessage = *message->string();
        }
        invited.push_back(std::move(seat));
    }
    if (ArenetTurnMatches::running(database, call.caller().id, call.bundleID) >= mostRunningMatches) {
        auto answer = ArenetAnswer::failure(tooManyMatches, "too many matches");
        answer.result = SysDictionary{{"status", tooManyMatches}};
        return answer;
    }
    return database.transaction([&] {
        if (invited.empty())
            if (auto joined = joinWaiting(call, bucket, static_cast<int>(*least), static_cast<int>(*most)))
                return sessionAnswer(*joined);
        ArenetTurnMatch match;
        match.sessionID = ArenetTurnMatches::newSessionID();
        match.game = call.bundleID;
        match.bucket = bucket;
        match.minPlayers = static_cast<int>(*least);
        match.maxPlayers = static_cast<int>(*most);
        match.created = call.now;
        ArenetTurnSeat creator;
        creator.account = call.caller().id;
        creator.status = ArenetSeatStatus::Active;
        match.seats.push_back(creator);
        for (auto& seat : invited)
            match.seats.push_back(std::move(seat));
        while (match.seats.size() < static_cast<std::size_t>(*most))
            match.seats.push_back(ArenetTurnSeat{0, std::nullopt, ArenetSeatStatus::Open});
        for (std::size_t slot = 0; slot < match.seats.size(); ++slot)
            match.seats[slot].slot = static_cast<int>(slot);
        match.refreshStatus();
        ArenetTurnMatches::save(database, match);
        return sessionAnswer(match.sessionID);
    });
}

ArenetAnswer tbFindSessions(ArenetCall& call) {
    ArenetService& service = call.service;
    std::lock_guard guard(service.database().lock());
    SysArray records;
    for (const auto& sessionID : ArenetTurnMatches::listed(service.database(), call.caller().id, call.bundleID))
        if (auto match = ArenetTurnMatches::load(service.database(), sessionID))
            records.emplace_back(wireRecord(*ArenetTurnMatches::record(service, *match, false)));
    ArenetAnswer answer;
    if (!records.empty())
        answer.result = std::move(records);
    return answer;
}

ArenetAnswer tbGetSession(ArenetCall& call) {
    auto identifiers = call.texts("session-ids", mostIdentifiers + 1);
    if (!identifiers || identifiers->size() > mostIdentifiers)
        return refuse("session-ids must be a list of at most 100");
    auto withData = integerIn(call, "get-game-state").value_or(0) == 1;
    ArenetService& service = call.service;
    std::lock_guard guard(service.database().lock());
    SysArray records;
    for (const auto& sessionID : *identifiers) {
        auto match = ArenetTurnMatches::load(service.database(), sessionID);
        // Only a participant sees a match.
        if (match && match->game == call.bundleID && match->seatOf(call.caller().id))
            records.emplace_back(wireRecord(*ArenetTurnMatches::record(service, *match, withData)));
    }
    if (identifiers->size() == 1 && records.empty())
        return refuse("no such match of this player");
    ArenetAnswer answer;
    if (!records.empty())
        answer.result = std::move(records);
    return answer;
}

/// Why the caller may not move now, if it may not: the match is over, the turn is another's, or the
/// caller's turn number is not the stored one (it must load the match again).
std::optional<ArenetAnswer> refusalOfMove(Seated& seated, std::optional<std::int64_t> turnNumber) {
    const ArenetTurnMatch& match = seated.match;
    if (match.isComplete())
        return refuse("the match is over");
    if (match.currentSlot != seated.slot || seated.seat().status != ArenetSeatStatus::Active)
        return refuse("it is not this player's turn");
    if (!turnNumber || *turnNumber != match.turnNumber)
        return refuse("the turn number is not the match's: load the match again");
    return std::nullopt;
}

namespace {

/// Runs `change` on the match that the call names, with the caller's seat in it, under the database's lock;
/// refuses without it when the caller holds no seat there.
template <class Change> ArenetAnswer inSeatedMatch(ArenetCall& call, Change change) {
    std::lock_guard guard(call.service.database().lock());
    ArenetAnswer refusal;
    auto seated = seatedMatch(call, &refusal);
    if (!seated)
        return refusal;
    return change(*seated);
}

/// The same for a move of the caller's, which `refusalOfMove` may refuse first.
template <class Change> ArenetAnswer inMove(ArenetCall& call, std::optional<std::int64_t> turnNumber, Change change) {
    return inSeatedMatch(call, [&](Seated& seated) -> ArenetAnswer {
        if (auto refusal = refusalOfMove(seated, turnNumber))
            return *refusal;
        return change(seated);
    });
}

/// Stamps the caller's move with the call's time, then saves the match and tells its players of the move
/// from `previousSlot`.
void saveMove(ArenetCall& call, Seated& seated, int previousSlot) {
    seated.match.lastTurn = call.now;
    seated.seat().lastTurn = call.now;
    saveAndTell(call.service, seated.match, call.caller().id, previousSlot);
}

} // namespace

ArenetAnswer tbTurn(ArenetCall& call) {
    auto turnNumber = integerIn(call, "current-turn-number");
    auto next = integerIn(call, "next-turn-on-slot");
    return inMove(call, turnNumber, [&](Seated& seated) -> ArenetAnswer {
        ArenetTurnMatch& match = seated.match;
        if (!next || *next < 0 || *next >= static_cast<std::int64_t>(match.seats.size()))
            return refuse("next-turn-on-slot names no seat");
        // Of the players' entries only the mover's own counts: a quit in turn.
        std::string moverID = call.service.playerIDOf(call.caller().id);
        const SysValue* players = call.field("players");
        for (const SysValue& entry : players && players->array() ? *players->array() : SysArray{}) {
            const SysValue* identifier = entry["player-id"];
            const SysValue* status = entry["player-status"];
            if (!identifier || !identifier->string() || *identifier->string() != moverID || !status ||
                !status->string() || *status->string() != ArenetSeatStatus::Done)
                continue;
            const SysValue* code = entry["player-status-code"];
            if (!code || !code->isNumber() || !isDoneOutcome(code->int64Value()))
                return refuse("a player who quits needs an outcome");
            seated.seat().status = ArenetSeatStatus::Done;
            seated.seat().outcome = static_cast<std::int32_t>(code->int64Value());
        }
        if (!match.seats[static_cast<std::size_t>(*next)].canPlay())
            return refuse("the next seat cannot play");
        ArenetAnswer refusal;
        if (!takeTurnContents(call, match, "turn-message", &refusal))
            return refusal;
        ++match.turnNumber;
        int previous = match.currentSlot;
        moveTurn(match, static_cast<int>(*next));
        saveMove(call, seated, previous);
        return {};
    });
}

ArenetAnswer tbAccept(ArenetCall& call) {
    return inSeatedMatch(call, [&](Seated& seated) -> ArenetAnswer {
        if (seated.match.isComplete() || seated.seat().status != ArenetSeatStatus::Invited)
            return refuse("no open invitation to this match");
        seated.seat().status = ArenetSeatStatus::Active;
        seated.seat().announced = true;
        seated.match.refreshStatus();
        ArenetDatabase& database = call.service.database();
        database.transaction([&] {
            ArenetTurnMatches::save(database, seated.match);
            ArenetRecentMatches::noteJoined(database, seated.match.game, call.caller().id,
                                            playersBesides(seated.match, call.caller().id), call.now);
        });
        return {};
    });
}

namespace {

/// The player leaves its seat with `status`: the turn moves on when it was the seat's, and a match left with
/// one player and no open seat ends.
void leaveSeat(ArenetService& service, Seated& seated, std::int64_t account, const char* status) {
    ArenetDatabase& database = service.database();
    ArenetTurnMatch& match = seated.match;
    seated.seat().status = status;
    int previous = match.currentSlot;
    // The turn cannot wait on a seat that has left; nor can a match go on with one player and no open seat.
    if (previous == seated.slot || match.hasTooFewPlayers())
        moveTurn(match, previous == seated.slot ? match.nextPlayableAfter(previous) : previous);
    database.transaction([&] {
        ArenetTurnMatches::save(database, match);
        if (match.isComplete() || match.currentSlot != previous)
            tellPlayers(service, match, account, previous);
    });
}

} // namespace

ArenetAnswer tbDecline(ArenetCall& call) {
    return inSeatedMatch(call, [&](Seated& seated) -> ArenetAnswer {
        if (seated.match.isComplete() || seated.seat().status != ArenetSeatStatus::Invited)
            return refuse("no open invitation to this match");
        leaveSeat(call.service, seated, call.caller().id, ArenetSeatStatus::Declined);
        return {};
    });
}

SysArray pendingTurnInvitations(ArenetService& service, std::int64_t account) {
    ArenetDatabase& database = service.database();
    SysArray list;
    for (const auto& sessionID : ArenetTurnMatches::awaitingAnswer(database, account)) {
        auto match = ArenetTurnMatches::load(database, sessionID);
        const ArenetTurnSeat* seat = match ? match->seatOf(account) : nullptr;
        if (!seat)
            continue;
        std::optional<ArenetAccount> inviter;
        if (seat->invitedBy)
            inviter = ArenetAccounts::byID(database, *seat->invitedBy);
        list.emplace_back(SysDictionary{{"invite-id", sessionID},
                                        {"player-id", inviter ? inviter->playerID : std::string()},
                                        {"alias", inviter ? inviter->alias : std::string()},
                                        {"message", seat->inviteMessage.value_or(std::string())},
                                        {"bundle-id", match->game},
                                        {"turn-based", true}});
    }
    return list;
}

std::optional<ArenetAnswer> answerTurnInvitation(ArenetService& service, std::int64_t account,
                                                 const std::string& sessionID, bool accept) {
    ArenetDatabase& database = service.database();
    auto waiting = ArenetTurnMatches::awaitingAnswer(database, account);
    if (std::find(waiting.begin(), waiting.end(), sessionID) == waiting.end())
        return std::nullopt;
    auto match = ArenetTurnMatches::load(database, sessionID);
    ArenetTurnSeat* seat = match ? match->seatOf(account) : nullptr;
    if (!seat)
        return std::nullopt;
    if (accept) {
        // The user has said yes: the game, told so by this event, accepts on the player's behalf.
        seat->answered = true;
        database.transaction([&] {
            ArenetTurnMatches::save(database, *match);
            ArenetTurnEvents::queue(service, account, match->game, sessionID, ArenetTurnEvent::Accepted);
        });
        return ArenetAnswer();
    }
    Seated seated{std::move(*match), seat->slot};
    leaveSeat(service, seated, account, ArenetSeatStatus::Declined);
    return ArenetAnswer();
}

ArenetAnswer tbResign(ArenetCall& call) {
    auto outcome = integerIn(call, "player-status-code");
    if (!outcome || !isDoneOutcome(*outcome))
        return refuse("player-status-code must be an outcome of a player who is done");
    return inSeatedMatch(call, [&](Seated& seated) -> ArenetAnswer {
        if (seated.match.isComplete() || seated.seat().status != ArenetSeatStatus::Active)
            return refuse("this player is not playing the match");
        seated.seat().outcome = static_cast<std::int32_t>(*outcome);
        leaveSeat(call.service, seated, call.caller().id, ArenetSeatStatus::Done);
        return {};
    });
}

ArenetAnswer tbComplete(ArenetCall& call) {
    auto turnNumber = integerIn(call, "current-turn-number");
    return inMove(call, turnNumber, [&](Seated& seated) -> ArenetAnswer {
        ArenetTurnMatch& match = seated.match;
        // The player who ends the match gives everyone's outcome.
        const SysValue* players = call.field("players");
        for (const SysValue& entry : players && players->array() ? *players->array() : SysArray{}) {
            const SysValue* identifier = entry["player-id"];
            const SysValue* code = entry["player-status-code"];
            if (!identifier || !identifier->string())
                continue;
            auto account = ArenetAccounts::byPlayerID(call.service.database(), *identifier->string());
            ArenetTurnSeat* seat = account ? match.seatOf(account->id) : nullptr;
            if (!seat)
                continue;
            if (!code || !code->isNumber() || !isDoneOutcome(code->int64Value()))
                return refuse("every player needs an outcome");
            seat->outcome = static_cast<std::int32_t>(code->int64Value());
        }
        ArenetAnswer refusal;
        if (!takeTurnContents(call, match, "completion-message", &refusal))
            return refusal;
        auto reason = call.text("reason");
        if (reason && reason->size() > longestMessage)
            return refuse("the reason is too long");
        match.reason = reason;
        int previous = match.currentSlot;
        match.finish();
        saveMove(call, seated, previous);
        return {};
    });
}

ArenetAnswer tbRemoveSession(ArenetCall& call) {
    return inSeatedMatch(call, [&](Seated& seated) -> ArenetAnswer {
        seated.seat().removed = true;
        ArenetDatabase& database = call.service.database();
        database.transaction([&] { ArenetTurnMatches::save(database, seated.match); });
        return {};
    });
}

ArenetAnswer getAcceptedTurnBasedEvent(ArenetCall& call) {
    ArenetService& service = call.service;
    std::lock_guard guard(service.database().lock());
    ArenetAnswer answer;
    // With nothing waiting the answer has no result: the library then stops looking.
    if (auto event = ArenetTurnEvents::take(service, call.caller().id, call.bundleID))
        answer.result = std::move(*event);
    return answer;
}

} // namespace ludora::arenet
