/*
 * Holds the turn rules of a match, its storage in tb_matches and tb_seats, and its conversion to
 * the library's record. A caller loads a match by session identifier, changes it and its seats in
 * memory, and stores it with save; the rule methods touch no database. currentSlot serves as an
 * index into seats, so the seats must stay in slot order, numbered from 0 without gaps. The list
 * queries return session identifiers only, with which load fetches the whole match.
 */
#include "ArenetTurnMatch.h"

#include "ArenetService.h"

#include <sodium.h>

#include <cstdio>

namespace ludora::arenet {

// An open seat counts whatever its status says, since a player may still fill it. Declined and
// Inactive seats do not count.
bool ArenetTurnSeat::canPlay() const {
    return isOpen() || status == ArenetSeatStatus::Active || status == ArenetSeatStatus::Invited;
}

// An open seat's empty account never equals a number, so open seats are passed over. The pointer
// leads into seats and is valid only while that vector is neither resized nor destroyed.
ArenetTurnSeat* ArenetTurnMatch::seatOf(std::int64_t account) {
    for (auto& seat : seats)
        if (seat.account == account)
            return &seat;
    return nullptr;
}

ArenetTurnSeat* ArenetTurnMatch::currentSeat() {
    // A complete match has -1 here and so no current seat. The negative test comes before the
    // cast, which would turn -1 into a huge index.
    if (currentSlot < 0 || static_cast<std::size_t>(currentSlot) >= seats.size())
        return nullptr;
    return &seats[static_cast<std::size_t>(currentSlot)];
}

std::optional<int> ArenetTurnMatch::nextPlayableAfter(int slot) const {
    auto count = static_cast<int>(seats.size());
    // Stopping at count - 1 steps keeps the starting seat itself out, so a match with a single
    // seat yields nothing.
    for (int step = 1; step < count; ++step) {
        // With three seats and slot 2, step 1 gives 3 % 3 = 0, the first seat again. Adding count
        // before the second remainder keeps a negative slot in range: slot -5 gives -4 % 3 = -1,
        // then 2.
        int candidate = ((slot + step) % count + count) % count;
        if (seats[static_cast<std::size_t>(candidate)].canPlay())
            return candidate;
    }
    return std::nullopt;
}

// Invited seats count as players: Active beside Invited gives 2 and the match goes on, Active
// beside Declined gives 1 and it is over. A single open seat settles the answer at once, because
// someone may still join.
bool ArenetTurnMatch::hasTooFewPlayers() const {
    int players = 0;
    for (const auto& seat : seats) {
        if (seat.isOpen())
            return false;
        if (seat.canPlay())
            ++players;
    }
    return players <= 1;
}

void ArenetTurnMatch::refreshStatus() {
    // Completion is final: without this return a finished match would become Active or Matching
    // again.
    if (isComplete())
        return;
    status = ArenetMatchStatus::Active;
    for (const auto& seat : seats)
        if (seat.isOpen())
            status = ArenetMatchStatus::Matching;
}

// Active and Invited seats become Inactive, while Declined and open seats keep their status.
// Afterwards currentSeat returns nullptr and refreshStatus changes nothing. The result is stored
// only when the caller saves the match.
void ArenetTurnMatch::finish() {
    for (auto& seat : seats)
        if (!seat.isOpen() && seat.canPlay())
            seat.status = ArenetSeatStatus::Done;
    status = ArenetMatchStatus::Complete;
    currentSlot = -1;
}

namespace {

void loadSeats(ArenetDatabase& database, ArenetTurnMatch& match) {
    // The order by slot puts each seat at the position that its slot names, as currentSeat
    // expects.
    auto rows = database.prepare("SELECT slot, account, status, outcome, last_turn, invited_by, invite_message, "
                                 "announced, removed, answered FROM tb_seats WHERE match = ? ORDER BY slot");
    rows.with(match.id);
    while (rows.step()) {
        // A fresh seat for each row leaves the optional fields empty where a column is NULL. For
        // the account this matters most: any number there, even 0, would make an open seat count
        // as taken.
        ArenetTurnSeat seat;
        seat.slot = static_cast<int>(rows.integer(0));
        if (!rows.isNull(1))
            seat.account = rows.integer(1);
        seat.status = rows.text(2);
        seat.outcome = static_cast<std::int32_t>(rows.integer(3));
        if (!rows.isNull(4))
            seat.lastTurn = rows.real(4);
        if (!rows.isNull(5))
            seat.invitedBy = rows.integer(5);
        seat.inviteMessage = rows.optionalText(6);
        seat.announced = rows.integer(7) != 0;
        seat.removed = rows.integer(8) != 0;
        seat.answered = rows.integer(9) != 0;
        match.seats.push_back(std::move(seat));
    }
}

} // namespace

std::optional<ArenetTurnMatch> ArenetTurnMatches::load(ArenetDatabase& database, const std::string& sessionID) {
    auto row = database.prepare("SELECT id, session_id, game, bucket, status, min_players, max_players, created, "
                                "current_slot, turn_number, last_turn, message, data, reason FROM tb_matches "
                                "WHERE session_id = ?");
    row.with(sessionID);
    if (!row.step())
        return std::nullopt;
    ArenetTurnMatch match;
    match.id = row.integer(0);
    match.sessionID = row.text(1);
    match.game = row.text(2);
    // The column holds a signed number, so save stores the bucket's bits as signed and this cast
    // restores them: a bucket of 2^64 - 1 is stored as -1 and comes back unchanged.
    match.bucket = static_cast<std::uint64_t>(row.integer(3));
    match.status = row.text(4);
    match.minPlayers = static_cast<int>(row.integer(5));
    match.maxPlayers = static_cast<int>(row.integer(6));
    match.created = row.real(7);
    match.currentSlot = static_cast<int>(row.integer(8));
    match.turnNumber = static_cast<int>(row.integer(9));
    if (!row.isNull(10))
        match.lastTurn = row.real(10);
    match.message = row.optionalText(11);
    if (!row.isNull(12))
        match.data = row.blob(12);
    match.reason = row.optionalText(13);
    // The seats are looked up by match.id, so this must follow the reading of the row.
    loadSeats(database, match);
    return match;
}

// Stores the match row first and its seats second, because the seat rows need the match's id. The
// session identifier, game, bucket, player limits and creation time are written only on insertion;
// changing them on a loaded match has no effect on the table.
void ArenetTurnMatches::save(ArenetDatabase& database, ArenetTurnMatch& match) {
    // Absent data is bound as NULL, which load reads back as absent rather than as an empty block.
    auto bindData = [&](ArenetStatement& statement, int index) {
        if (match.data)
            statement.bindBlob(index, match.data->data(), match.data->size());
        else
            statement.bindNull(index);
    };
    // An id of 0 marks a match that has no row yet.
    if (!match.id) {
        auto insert = database.prepare("INSERT INTO tb_matches (session_id, game, bucket, status, min_players, "
                                       "max_players, created, current_slot, turn_number, last_turn, message, data, "
                                       "reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?)");
        // These values fill placeholders 1 to 9. The data column has a literal NULL instead of a
        // placeholder, so the reason is number 12, not 13.
        insert.with(match.sessionID, match.game, static_cast<std::int64_t>(match.bucket), match.status,
                    match.minPlayers, match.maxPlayers, match.created, match.currentSlot, match.turnNumber);
        insert.bind(10, match.lastTurn).bind(11, match.message).bind(12, match.reason);
        insert.run();
        match.id = database.lastInsertID();
    }
    // This runs for a new match too: it is the step that stores the data, which the insertion left
    // NULL.
    auto update = database.prepare("UPDATE tb_matches SET status = ?, current_slot = ?, turn_number = ?, "
                                   "last_turn = ?, message = ?, data = ?, reason = ? WHERE id = ?");
    update.bind(1, match.status).bind(2, match.currentSlot).bind(3, match.turnNumber);
    update.bind(4, match.lastTurn).bind(5, match.message);
    bindData(update, 6);
    update.bind(7, match.reason).bind(8, match.id);
    update.run();

    // The seats are replaced as a whole, so a seat that was added, changed or dropped in memory
    // needs no tracking.
    database.prepare("DELETE FROM tb_seats WHERE match = ?").with(match.id).run();
    auto seat = database.prepare("INSERT INTO tb_seats (match, slot, account, status, outcome, last_turn, "
                                 "invited_by, invite_message, announced, removed, answered) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const auto& each : match.seats) {
        // One prepared statement serves all the seats and has to be reset before it can take the
        // next seat's values.
        seat.reset();
        seat.bind(1, match.id).bind(2, each.slot).bind(3, each.account).bind(4, each.status);
        seat.bind(5, static_cast<std::int64_t>(each.outcome)).bind(6, each.lastTurn).bind(7, each.invitedBy);
        seat.bind(8, each.inviteMessage).bind(9, each.announced ? 1 : 0).bind(10, each.removed ? 1 : 0);
        seat.bind(11, each.answered ? 1 : 0);
        seat.run();
    }
}

std::vector<std::string> ArenetTurnMatches::listed(ArenetDatabase& database, std::int64_t account,
                                                   const std::string& game) {
    // An invitation shows only once its seat has been current; a declined seat has left the list.
    auto rows = database.prepare("SELECT m.session_id FROM tb_matches m JOIN tb_seats s ON s.match = m.id "
                                 "WHERE s.account = ? AND m.game = ? AND s.removed = 0 AND s.status <> 'Declined' "
                                 "AND (s.status <> 'Invited' OR s.announced = 1) ORDER BY m.id");
    rows.with(account, game);
    std::vector<std::string> identifiers;
    while (rows.step())
        identifiers.push_back(rows.text(0));
    return identifiers;
}

std::vector<std::string> ArenetTurnMatches::awaitingAnswer(ArenetDatabase& database, std::int64_t account) {
    // Once announced, an invitation stays in this list until it is declined, accepted, removed or
    // marked answered, or its match completes.
    auto rows = database.prepare(
        "SELECT m.session_id FROM tb_matches m JOIN tb_seats s ON s.match = m.id "
        "WHERE s.account = ? AND s.status = 'Invited' AND s.announced = 1 AND s.removed = 0 AND s.answered = 0 "
        "AND m.status <> 'Complete' ORDER BY m.id");
    rows.with(account);
    std::vector<std::string> identifiers;
    while (rows.step())
        identifiers.push_back(rows.text(0));
    return identifiers;
}

std::optional<std::string> ArenetTurnMatches::waiting(ArenetDatabase& database, const std::string& game,
                                                      std::uint64_t bucket, std::int64_t account, int least, int most) {
    // Joining on the current slot and requiring a NULL account finds matches whose turn has
    // reached an empty seat; an open seat further round is not enough. The limits are inclusive: 2
    // and 4 admit a match for 2, 3 or 4 players. The lowest id wins, so matches that have waited
    // longest fill first.
    auto rows = database.prepare(
        "SELECT m.session_id FROM tb_matches m JOIN tb_seats s ON s.match = m.id AND s.slot = m.current_slot "
        "WHERE m.game = ? AND m.bucket = ? AND m.status = 'Matching' AND s.account IS NULL "
        "AND m.max_players BETWEEN ? AND ? "
        "AND NOT EXISTS (SELECT 1 FROM tb_seats o WHERE o.match = m.id AND o.account = ?) ORDER BY m.id LIMIT 1");
    rows.with(game, static_cast<std::int64_t>(bucket), least, most, account);
    if (!rows.step())
        return std::nullopt;
    return rows.text(0);
}

int ArenetTurnMatches::running(ArenetDatabase& database, std::int64_t account, const std::string& game) {
    auto rows = database.prepare("SELECT count(*) FROM tb_matches m JOIN tb_seats s ON s.match = m.id "
                                 "WHERE s.account = ? AND m.game = ? AND m.status <> 'Complete' AND s.removed = 0");
    rows.with(account, game);
    // A count gives one row even when nothing matches, so the result of this step needs no test.
    rows.step();
    return static_cast<int>(rows.integer(0));
}

// Sixteen random bytes become 32 hexadecimal digits. The width in the format keeps leading zeros,
// so byte 10 becomes "0a", and pair has room for two digits and the terminating zero.
std::string ArenetTurnMatches::newSessionID() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    std::string text;
    char pair[3];
    for (unsigned char byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

Ref<LDTurnBasedMatchInternal> ArenetTurnMatches::record(ArenetService& service, const ArenetTurnMatch& match,
                                                        bool withData) {
    auto record = LDTurnBasedMatchInternal::internalRepresentation();
    record->sessionID = match.sessionID;
    record->status = match.status;
    record->creationDate = SysDate{match.created};
    record->minPlayers = match.minPlayers;
    record->maxPlayers = match.maxPlayers;
    record->currentParticipant = match.currentSlot;
    record->turnNumber = match.turnNumber;
    record->reason = match.reason;
    // The message goes out only together with a turn date, so one stored before any turn was taken
    // stays out of the record.
    if (match.lastTurn) {
        record->lastTurnDate = SysDate{*match.lastTurn};
        record->message = match.message;
    }
    if (withData && match.data)
        record->matchData = SysData(match.data->data(), match.data->size());
    std::vector<Ref<LDTurnBasedParticipantInternal>> participants;
    // Finds the seat that moved last. The comparison is strict, so equal times keep the lower
    // slot: times 10, 30 and 30 choose slot 1. The participant's playerID must be set before it is
    // copied to the record.
    std::optional<double> latest;
    for (const auto& seat : match.seats) {
        auto participant = LDTurnBasedParticipantInternal::internalRepresentation();
        participant->sessionID = match.sessionID;
        participant->order = seat.slot;
        participant->status = seat.status;
        participant->matchOutcome = seat.outcome;
        // An open seat carries no player at all: not an empty one.
        if (seat.account)
            participant->playerID = service.playerIDOf(*seat.account);
        if (seat.lastTurn) {
            participant->lastTurnDate = SysDate{*seat.lastTurn};
            if (!latest || *seat.lastTurn > *latest) {
                latest = seat.lastTurn;
                record->lastTurnPlayerID = participant->playerID;
            }
        }
        if (seat.invitedBy)
            participant->invitedBy = service.playerIDOf(*seat.invitedBy);
        participant->inviteMessage = seat.inviteMessage;
        // With currentSlot at -1 no seat matches, and currentPlayerID is left unset.
        if (static_cast<int>(seat.slot) == match.currentSlot)
            record->currentPlayerID = participant->playerID;
        participants.push_back(std::move(participant));
    }
    record->participants = std::move(participants);
    return record;
}

} // namespace ludora::arenet
