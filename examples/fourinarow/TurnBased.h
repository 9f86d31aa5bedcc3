#pragma once

// Games by turns, with a friend or with whoever the service finds. Shows: the library's turn-based
// matchmaker, which lists the player's matches and starts new ones; `LDTurnBasedMatch`, whose data
// carries the moves from one player's device to the other's and whose turn passes with each move;
// the outcomes that end a match; and `LDTurnBasedEventHandler`, through which the service says that
// the other player has moved, that the match is over, or that someone invites this player.

#include "MatchData.h"

#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/multiplayer/LDTurnBasedEventHandler.h"
#include "ludora/multiplayer/LDTurnBasedMatch.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewControllerDelegate.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace fourinarow {

/// The match on the board, if any, and everything the service says about matches. Seat 0 plays
/// yellow and moves first; the other seat plays red. Main thread only.
class TurnBased : public ludora::SysObject,
                  public ludora::LDTurnBasedMatchmakerViewControllerDelegate,
                  public ludora::LDTurnBasedEventHandlerDelegate,
                  public ludora::SysAlertViewDelegate {
public:
    /// A match was opened, or the one on the board changed (a move, a refresh, its end, a failure).
    std::function<void()> onChanged;

    /// Starts hearing of turns and invitations; call it once the player has signed in.
    void listen();
    /// Presents the matchmaker for two players over `presenter`; a match it finds opens on the board.
    void showMatchmaker(const ludora::Ref<ludora::SysViewController>& presenter);
    /// Shows `match` on the board.
    void open(const ludora::Ref<ludora::LDTurnBasedMatch>& match);
    /// Takes the match off the board; it goes on at the service.
    void close();

    /// Drops this player's disc in `column` and passes the turn, or ends the match on a win or a draw.
    /// False when that is not a move this player may make now.
    bool play(int column);

    const ludora::Ref<ludora::LDTurnBasedMatch>& match() const { return _match; }
    const MatchData::Moves& moves() const { return _moves; }
    Disc localDisc() const;
    /// Whether this player may drop a disc now: their turn in an open match whose moves could be read,
    /// with no move of theirs still on its way.
    bool isLocalTurn() const;
    bool isSending() const { return _sending; }
    /// The other player's name, or none while the seat is still open.
    std::optional<std::string> opponentName() const;
    /// A sentence about the match on the board, for the status line.
    std::string statusText() const;
    /// The invitation being asked about, while its alert shows.
    const ludora::Ref<ludora::SysAlertView>& invitationAlert() const { return _invitationAlert; }

    // The matchmaker's delegate.
    void turnBasedMatchmakerViewControllerWasCancelled(
        const ludora::Ref<ludora::LDTurnBasedMatchmakerViewController>& screen) override;
    void turnBasedMatchmakerViewControllerDidFailWithError(
        const ludora::Ref<ludora::LDTurnBasedMatchmakerViewController>& screen,
        const ludora::Ref<ludora::SysError>& error) override;
    void turnBasedMatchmakerViewControllerDidFindMatch(
        const ludora::Ref<ludora::LDTurnBasedMatchmakerViewController>& screen,
        const ludora::Ref<ludora::LDTurnBasedMatch>& match) override;
    void turnBasedMatchmakerViewControllerPlayerQuitForMatch(
        const ludora::Ref<ludora::LDTurnBasedMatchmakerViewController>& screen,
        const ludora::Ref<ludora::LDTurnBasedMatch>& match) override;

    // The service's events.
    void handleTurnEventForMatch(const ludora::Ref<ludora::LDTurnBasedMatch>& match) override;
    void handleMatchEnded(const ludora::Ref<ludora::LDTurnBasedMatch>& match) override;

    // The invitation's alert: Decline is its cancel button, Accept the other.
    void alertViewClickedButtonAtIndex(const ludora::Ref<ludora::SysAlertView>& alert, int index) override;

private:
    ludora::Ref<ludora::LDTurnBasedParticipant> opponent() const;
    bool isShowing(const ludora::Ref<ludora::LDTurnBasedMatch>& match) const;
    void askAboutInvitation(const ludora::Ref<ludora::LDTurnBasedMatch>& match);
    void moveSent(const ludora::Ref<ludora::SysError>& error);
    void loadNames();
    void changed();

    ludora::Ref<ludora::LDTurnBasedMatch> _match;
    MatchData::Moves _moves;
    bool _sending = false;
    /// What keeps the match on the board from being played, when something does.
    std::string _problem;
    /// A word about the last move, when it did not go through.
    std::string _notice;
    std::map<std::string, std::string> _names;
    ludora::Ref<ludora::SysAlertView> _invitationAlert;
    ludora::Ref<ludora::LDTurnBasedMatch> _invitation;
};

} // namespace fourinarow
