#pragma once

// Play online, in real time, with a friend or with whoever the service finds. Shows: the library's
// real-time matchmaker, which invites friends and fills the open seat, and the `LDMatch` it hands
// over, whose game data carries the moves (OnlineMessage.h) both ways; the match's voice chat; and
// invitations, which the game asks the player about when they arrive and which reach the game through
// the matchmaker's invite handler once accepted.

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDVoiceChat.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerDelegate.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace fourinarow {

/// One online game's match, and the invitations that come to this player. The match calls from its own
/// threads; everything here is handed to the main queue first. Main thread only otherwise.
class Online : public ludora::SysObject,
               public ludora::LDMatchmakerViewControllerDelegate,
               public ludora::LDMatchDelegate,
               public ludora::SysAlertViewDelegate {
public:
    /// Both sides have tossed: the other player's name, and whether this side drops the first disc.
    std::function<void(const std::string& name, bool movesFirst)> onStarted;
    /// The other player dropped a disc in `column` onto a board of `discsBefore` discs. False when that
    /// is no move they may make now: the game then stops, as with bad data.
    std::function<bool(int column, int discsBefore)> onMove;
    /// The game stopped before its end, for the reason given (the other player left, bad data, the
    /// connection went).
    std::function<void(const std::string& why)> onEnded;
    /// The voice switch or the invitation alert changed.
    std::function<void()> onChanged;

    /// Starts hearing of invitations; call it once the player has signed in. Screens for them are
    /// presented over `presenter`.
    void listen(const ludora::Ref<ludora::SysViewController>& presenter);
    /// Presents the matchmaker for two players; the match it finds starts the game.
    void showMatchmaker();
    bool sendMove(int column, int discsBefore);
    /// Leaves the match: a game that is not over hears that this player left. Calls nothing back.
    void leave(bool gameOver);
    bool isPlaying() const { return _match != nullptr; }
    const ludora::Ref<ludora::LDMatch>& match() const { return _match; }
    const std::string& opponentName() const { return _name; }

    /// Joins (or leaves) the match's voice chat. Without a microphone or speaker the game goes on
    /// silently; with voice chat off on this device it says so in `voiceNote`.
    void setVoice(bool on);
    bool isVoiceOn() const { return _voice && _voice->isActive(); }
    const std::string& voiceNote() const { return _voiceNote; }

    /// The invitation being asked about, while its alert shows.
    const ludora::Ref<ludora::SysAlertView>& invitationAlert() const { return _invitationAlert; }

    // The matchmaker's delegate.
    void matchmakerViewControllerWasCancelled(const ludora::Ref<ludora::LDMatchmakerViewController>& screen) override;
    void matchmakerViewControllerDidFailWithError(const ludora::Ref<ludora::LDMatchmakerViewController>& screen,
                                                  const ludora::Ref<ludora::SysError>& error) override;
    bool matchmakerViewControllerDidFindMatch(const ludora::Ref<ludora::LDMatchmakerViewController>& screen,
                                              const ludora::Ref<ludora::LDMatch>& match) override;

    // The match's delegate, on the match's threads.
    void matchDidReceiveDataFromPlayer(const ludora::Ref<ludora::LDMatch>& match, const ludora::SysData& data,
                                       const std::string& playerID) override;
    void matchPlayerDidChangeState(const ludora::Ref<ludora::LDMatch>& match, const std::string& playerID,
                                   ludora::LDMatchPlayerState state) override;
    void matchDidFailWithError(const ludora::Ref<ludora::LDMatch>& match,
                               const ludora::Ref<ludora::SysError>& error) override;

    // The invitation's alert: Decline is its cancel button, Accept the other.
    void alertViewClickedButtonAtIndex(const ludora::Ref<ludora::SysAlertView>& alert, int index) override;

private:
    void present(const ludora::Ref<ludora::LDMatchmakerViewController>& screen);
    void invitationAnnounced(const ludora::SysDictionary& notice);
    void inviteAccepted(const ludora::Ref<ludora::LDInvite>& invite,
                        const std::optional<std::vector<std::string>>& playersToInvite);
    void received(const ludora::Ref<ludora::LDMatch>& match, const ludora::SysData& data, const std::string& playerID);
    void maybeStart();
    /// Ends the game with `why`, leaving the match.
    void stop(const std::string& why);
    void changed();

    ludora::WeakRef<ludora::SysViewController> _presenter;
    ludora::SysSubscription _announcements;

    ludora::Ref<ludora::LDMatch> _match;
    std::string _opponent;
    std::string _name;
    bool _nameLoaded = false;
    bool _started = false;
    std::uint8_t _toss = 0;
    std::optional<std::uint8_t> _opponentToss;
    ludora::Ref<ludora::LDVoiceChat> _voice;
    std::string _voiceNote;

    ludora::Ref<ludora::SysAlertView> _invitationAlert;
    std::string _invitationID;
    /// The invitations answered here: arenad announces one again when its connection to the service opens.
    std::set<std::string> _answered;
};

} // namespace fourinarow
