// A game by turns, from the matchmaker to the last move. The service keeps the match: whose turn it
// is, and the match data that this game fills with its moves (MatchData.cpp). Each move is sent as
// the end of this player's turn, with the moves so far; the other player's device hears of it as a
// turn event and shows the board again from the data. The move that wins (or fills the board) ends
// the match instead, with an outcome for each player.

#include "TurnBased.h"

#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"

#include <cstdio>

using namespace ludora;

namespace fourinarow {

namespace {

// Seat 0 plays yellow and each later seat red. Yellow moves on an even count of discs, so seat 0
// makes the first move, on a count of 0. The colour is never sent: it follows from the order of
// the participants alone.
Disc discOfSeat(std::size_t seat) {
    return seat == 0 ? Disc::yellow : Disc::red;
}

// Gives the participant's index in the match's own list, or nothing when either argument is null
// or the participant isn't in that list. Callers must handle the empty result, since seat 0 is a
// real seat.
std::optional<std::size_t> seatOf(const Ref<LDTurnBasedMatch>& match, const Ref<LDTurnBasedParticipant>& participant) {
    if (!match || !participant)
        return std::nullopt;
    const auto& participants = match->participants();
    for (std::size_t seat = 0; seat < participants.size(); ++seat)
        if (participants[seat] == participant)
            return seat;
    return std::nullopt;
}

// A null error prints nothing, so completion handlers can pass on whatever they receive without
// testing it first.
void logError(const char* what, const Ref<SysError>& error) {
    if (error)
        std::fprintf(stderr, "fourinarow: %s: %s\n", what, error->description().c_str());
}

} // namespace

void TurnBased::listen() {
    // The handler keeps the delegate weakly; the game keeps this object.
    LDTurnBasedEventHandler::sharedTurnBasedEventHandler()->setDelegate(self<TurnBased>());
}

void TurnBased::showMatchmaker(const Ref<SysViewController>& presenter) {
    auto request = make<LDMatchRequest>();
    // Both limits are 2 because the board knows two discs, and opponent() counts on there being
    // one other seat.
    request->setMinPlayers(2);
    request->setMaxPlayers(2);
    auto screen = make<LDTurnBasedMatchmakerViewController>(request);
    screen->setTurnBasedMatchmakerDelegate(self<TurnBased>());
    presenter->presentViewControllerAnimatedCompletion(screen, true);
}

// Replaces the whole state of the shown game with what the match object holds; the board is
// rebuilt from the match data and nothing of the earlier one is kept. Turn events, the matchmaker,
// an accepted invitation and the reload after a move all end here, so it must work for a match
// that is already showing.
void TurnBased::open(const Ref<LDTurnBasedMatch>& match) {
    _match = match;
    _sending = false;
    _problem.clear();
    _notice.clear();
    // A null match is decoded like a match without data. A decoding problem goes into _problem,
    // which statusText() shows first and which makes isLocalTurn() refuse moves.
    _moves = MatchData::decode(match ? match->matchData() : std::nullopt);
    if (!_moves.ok()) {
        _problem = _moves.problem;
    } else if (match && match->status() == LDTurnBasedMatchStatus::Open) {
        // Yellow moves on an even count of discs: the seat whose turn it is must be the one to move.
        auto seat = seatOf(match, match->currentParticipant());
        // With three discs on the board red is to move, so the current participant must hold seat
        // 1; if it holds seat 0, the game is shown but can't be played. The check is skipped when
        // there is no current participant in the list, and when the board is already won or full.
        if (seat && discOfSeat(*seat) != _moves.board.toMove() && !_moves.board.isOver())
            _problem = "The match's moves don't fit whose turn it is.";
    }
    loadNames();
    changed();
}

// Clearing _match also makes the late replies to a sent move or a reload drop out, since they
// compare it with the match they were started for. The loaded names stay for the next game, and
// onChanged is not called here.
void TurnBased::close() {
    _match = nullptr;
    _moves = {};
    _sending = false;
    _problem.clear();
    _notice.clear();
}

// Compares identifiers, not objects, because an event or a reload can bring another object for the
// same match.
bool TurnBased::isShowing(const Ref<LDTurnBasedMatch>& match) const {
    return _match && match && _match->matchID() == match->matchID();
}

// Falls back to seat 0, yellow, when there is no match or the local player has no seat. The result
// alone therefore doesn't prove that the player takes part; isLocalTurn() tests that separately.
Disc TurnBased::localDisc() const {
    return discOfSeat(seatOf(_match, _match ? _match->localPlayerParticipant() : nullptr).value_or(0));
}

// The first participant other than the local one, or null without a match. The seat may still be
// empty, so callers check its player ID before they use it.
Ref<LDTurnBasedParticipant> TurnBased::opponent() const {
    if (!_match)
        return nullptr;
    Ref<LDTurnBasedParticipant> local = _match->localPlayerParticipant();
    for (const auto& participant : _match->participants())
        if (participant != local)
            return participant;
    return nullptr;
}

std::optional<std::string> TurnBased::opponentName() const {
    Ref<LDTurnBasedParticipant> other = opponent();
    if (!other || !other->playerID())
        return std::nullopt;
    auto known = _names.find(*other->playerID());
    return known != _names.end() ? known->second : "Your opponent";
}

// The one gate for a move. The local participant is tested for null before the comparison, since
// two null participants would otherwise count as equal. The last test asks the board as well as
// the service, so both must agree on who moves.
bool TurnBased::isLocalTurn() const {
    return _match && !_sending && _problem.empty() && _match->status() == LDTurnBasedMatchStatus::Open &&
           _match->localPlayerParticipant() && _match->currentParticipant() == _match->localPlayerParticipant() &&
           !_moves.board.isOver() && _moves.board.toMove() == localDisc();
}

// Puts the disc on the local board at once and sends afterwards. A refused move returns false and
// changes nothing; true means only that sending has begun, and moveSent() learns how it ended.
bool TurnBased::play(int column) {
    if (!isLocalTurn() || !_moves.board.canDrop(column))
        return false;
    _moves.board.drop(column);
    _moves.columns.push_back(column);
    // The data holds the full list of columns, not just the new one, since open() rebuilds the
    // board from it alone.
    SysData data = MatchData::encode(_moves.columns);
    // Set before the request goes out, so that a second tap is refused by isLocalTurn() until the
    // reply or another open() clears it.
    _sending = true;
    Ref<LDTurnBasedMatch> match = _match;
    auto me = self<TurnBased>();
    auto sent = [me, match](const Ref<SysError>& error) {
        // If another match was opened, or this one closed, while the move was under way, the reply
        // must not touch the state that is there now.
        if (me->_match == match)
            me->moveSent(error);
    };
    if (_moves.board.isOver()) {
        // The last move: every player gets an outcome, and the match ends with the final board.
        Disc winner = _moves.board.winner();
        const auto& participants = match->participants();
        // The outcomes are set before the match is ended, as part of the same last turn. If red
        // wins, seat 0 gets Lost and seat 1 gets Won; on a full board without a winner both get
        // Tied.
        for (std::size_t seat = 0; seat < participants.size(); ++seat)
            participants[seat]->setMatchOutcome(winner == Disc::none         ? LDTurnBasedMatchOutcomeTied
                                                : discOfSeat(seat) == winner ? LDTurnBasedMatchOutcomeWon
                                                                             : LDTurnBasedMatchOutcomeLost);
        match->endMatchInTurnWithMatchDataCompletionHandler(data, sent);
    } else {
        match->endTurnWithNextParticipantMatchDataCompletionHandler(opponent(), data, sent);
    }
    changed();
    return true;
}

// A move sent in mid-game needs nothing more than a redraw. The last move and any failure go on to
// reload the match.
void TurnBased::moveSent(const Ref<SysError>& error) {
    _sending = false;
    if (!error && !_moves.board.isOver()) {
        changed();
        return;
    }
    logError("the move was not sent", error);
    // After the last move the service has ended the match; after a failure the match object shows the
    // move as made all the same. Either way the service's word says where it stands.
    auto me = self<TurnBased>();
    LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(
        _match->matchID(), [me, shown = _match, error](const Ref<LDTurnBasedMatch>& fresh, const Ref<SysError>&) {
            // The player may have moved on to another game during the reload; its board must not
            // be replaced by this one.
            if (me->_match != shown)
                return;
            if (fresh)
                me->open(fresh);
            // Set after open(), which clears both texts. With a fresh match the board is back to
            // what the service has, so the player can move again; without one the board can't be
            // relied on, and _problem blocks further moves.
            if (error && fresh)
                me->_notice = "Your move didn't reach the service. Try it again.";
            else if (error)
                me->_problem = "The game can't reach the service just now. Try again from the menu.";
            me->changed();
        });
    changed();
}

// Asks only for players whose alias isn't in _names yet, so opening the same match after every
// turn doesn't load them again. A name that failed to load is asked for at the next open().
void TurnBased::loadNames() {
    if (!_match)
        return;
    std::vector<std::string> wanted;
    for (const auto& participant : _match->participants())
        if (participant->playerID() && !_names.count(*participant->playerID()))
            wanted.push_back(*participant->playerID());
    if (wanted.empty())
        return;
    auto me = self<TurnBased>();
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(
        wanted, [me](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>& error) {
            logError("the players were not loaded", error);
            for (const auto& player : players.value_or(std::vector<Ref<LDPlayer>>{}))
                if (player && player->playerID() && player->alias())
                    me->_names[*player->playerID()] = *player->alias();
            me->changed();
        });
}

// The order of the tests decides which text wins: a problem hides all else, and the result on the
// board comes before the status of the match, so a game that was played out never reads as one
// that was left.
std::string TurnBased::statusText() const {
    if (!_match)
        return {};
    if (!_problem.empty())
        return _problem;
    if (_sending)
        return "Sending your move\u2026";
    const Board& board = _moves.board;
    Disc local = localDisc();
    Ref<LDTurnBasedParticipant> other = opponent();
    std::string name = opponentName().value_or("Your opponent");
    if (board.winner() == local)
        return "You win!";
    if (board.winner() != Disc::none)
        return name + " wins.";
    if (board.isFull())
        return "A draw: the board is full.";
    if (other && other->status() == LDTurnBasedParticipantStatus::Declined)
        return name + " declined the game.";
    // Reached only when the board has no result, so the match ended some other way, and the local
    // player's own outcome tells which side left.
    if (_match->status() == LDTurnBasedMatchStatus::Ended) {
        Ref<LDTurnBasedParticipant> me = _match->localPlayerParticipant();
        std::int32_t outcome = me ? LDTurnBasedParticipant::basicOutcome(me->matchOutcome()) : 0;
        if (outcome == LDTurnBasedMatchOutcomeQuit)
            return "You left this game.";
        if (outcome == LDTurnBasedMatchOutcomeWon)
            return "You win: " + name + " left the game.";
        return "This game is over.";
    }
    if (!_notice.empty())
        return _notice;
    if (isLocalTurn())
        return "Your turn against " + name + (local == Disc::yellow ? ": you play yellow" : ": you play red");
    // An empty seat has no player ID; it is tested before the invited state because there is no
    // name to show for it.
    if (!other || !other->playerID() || other->status() == LDTurnBasedParticipantStatus::Matching)
        return "Waiting for a player to join";
    if (other->status() == LDTurnBasedParticipantStatus::Invited)
        return "Waiting for " + name + " to accept";
    return name + "'s turn";
}

void TurnBased::turnBasedMatchmakerViewControllerWasCancelled(const Ref<LDTurnBasedMatchmakerViewController>& screen) {
    screen->dismissViewControllerAnimatedCompletion(true);
}

void TurnBased::turnBasedMatchmakerViewControllerDidFailWithError(
    const Ref<LDTurnBasedMatchmakerViewController>& screen, const Ref<SysError>& error) {
    logError("the matchmaker failed", error);
    screen->dismissViewControllerAnimatedCompletion(true);
}

void TurnBased::turnBasedMatchmakerViewControllerDidFindMatch(const Ref<LDTurnBasedMatchmakerViewController>& screen,
                                                              const Ref<LDTurnBasedMatch>& match) {
    screen->dismissViewControllerAnimatedCompletion(true);
    // A match picked from the list may come without its data: load it whole before it is shown.
    auto me = self<TurnBased>();
    LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(
        match->matchID(), [me, match](const Ref<LDTurnBasedMatch>& loaded, const Ref<SysError>& error) {
            logError("the match was not loaded", error);
            // If loading fails, the match as the list gave it is opened instead, so the player
            // still gets a screen.
            me->open(loaded ? loaded : match);
        });
}

void TurnBased::turnBasedMatchmakerViewControllerPlayerQuitForMatch(const Ref<LDTurnBasedMatchmakerViewController>&,
                                                                    const Ref<LDTurnBasedMatch>& match) {
    // It is this player's turn: they leave with the moves as they are, and the turn goes to the other.
    auto me = self<TurnBased>();
    LDTurnBasedMatch::loadTurnBasedMatchWithDetailsForMatchIDWithCompletionHandler(
        match->matchID(), [me](const Ref<LDTurnBasedMatch>& loaded, const Ref<SysError>& error) {
            if (!loaded)
                return logError("the match was not loaded", error);
            Ref<LDTurnBasedParticipant> next;
            for (const auto& participant : loaded->participants())
                if (participant != loaded->localPlayerParticipant())
                    next = participant;
            // A match without data is passed on with an encoded empty list of moves.
            loaded->participantQuitInTurnWithOutcomeNextParticipantMatchDataCompletionHandler(
                LDTurnBasedMatchOutcomeQuit, next, loaded->matchData().value_or(MatchData::encode({})),
                [me, loaded](const Ref<SysError>& quitError) {
                    logError("the game was not left", quitError);
                    // Leaving can be done from the list while another game is on the board; only
                    // the game being left is shown again.
                    if (me->isShowing(loaded))
                        me->open(loaded);
                });
        });
}

// An invitation is told from an ordinary turn by the local player's Invited status together with
// the turn being theirs. Other events matter only for the match on the board; the rest are ignored
// here.
void TurnBased::handleTurnEventForMatch(const Ref<LDTurnBasedMatch>& match) {
    Ref<LDTurnBasedParticipant> local = match ? match->localPlayerParticipant() : nullptr;
    if (local && local->status() == LDTurnBasedParticipantStatus::Invited && match->currentParticipant() == local)
        askAboutInvitation(match);
    else if (isShowing(match))
        open(match);
}

void TurnBased::handleMatchEnded(const Ref<LDTurnBasedMatch>& match) {
    if (isShowing(match))
        open(match);
}

void TurnBased::askAboutInvitation(const Ref<LDTurnBasedMatch>& match) {
    // One question at a time; an invitation not asked about waits in the matchmaker's list.
    if (_invitationAlert)
        return;
    // Remembered before the alert exists, because the inviter's name may have to be loaded first.
    // A newer invitation arriving in that time takes this place, and the older one then stops at
    // the comparison in ask.
    _invitation = match;
    Ref<LDTurnBasedParticipant> local = match->localPlayerParticipant();
    std::optional<std::string> message = local->inviteMessage();
    auto me = self<TurnBased>();
    auto ask = [me, match, message](const std::string& inviter) {
        if (me->_invitation != match)
            return;
        me->_invitationAlert = make<SysAlertView>("An invitation from " + inviter,
                                                  message && !message->empty() ? *message : "Fancy a game?", me,
                                                  "Decline", std::vector<std::string>{"Accept"});
        me->_invitationAlert->show();
        me->changed();
    };
    if (!local->invitedBy())
        return ask("A player");
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(
        {*local->invitedBy()}, [ask](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>&) {
            Ref<LDPlayer> inviter = players && players->size() == 1 ? (*players)[0] : nullptr;
            ask(inviter && inviter->alias() ? *inviter->alias() : "A player");
        });
}

// Handles only the alert now being asked about. Both members are released before the answer is
// sent, so that the next invitation can be asked about without waiting for the service.
void TurnBased::alertViewClickedButtonAtIndex(const Ref<SysAlertView>& alert, int index) {
    if (alert != _invitationAlert)
        return;
    Ref<LDTurnBasedMatch> match = std::move(_invitation);
    _invitationAlert = nullptr;
    if (!match)
        return;
    if (index == alert->cancelButtonIndex()) {
        match->declineInviteWithCompletionHandler(
            [](const Ref<SysError>& error) { logError("the invitation was not declined", error); });
        changed();
        return;
    }
    auto me = self<TurnBased>();
    // An accepted invitation takes over the board at once, through open(), whatever game was
    // showing; a failure is only logged.
    match->acceptInviteWithCompletionHandler([me](const Ref<LDTurnBasedMatch>& accepted, const Ref<SysError>& error) {
        logError("the invitation was not accepted", error);
        if (accepted)
            me->open(accepted);
    });
}

void TurnBased::changed() {
    if (onChanged)
        onChanged();
}

} // namespace fourinarow
