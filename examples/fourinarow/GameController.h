#pragma once

// The game's screen: the library's views (a title, a line of news, ribbon buttons) over the game's own
// picture, and the turns of a game against the computer, a nearby player, a player online or a player
// by turns. Shows: a root
// `SysViewController` whose clear view leaves the board's touches to the game, `LDButton`, timers on
// the main queue, and presenting the library's leaderboard and achievement screens, which the game
// dismisses when told.

#include "Board.h"
#include "Layout.h"
#include "Nearby.h"
#include "Online.h"
#include "Opponent.h"
#include "Progress.h"
#include "TurnBased.h"

#include "ludora/controls/LDButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/screens/achievements/LDAchievementViewControllerDelegate.h"
#include "ludora/screens/compose/LDFriendRequestComposeViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerDelegate.h"

namespace fourinarow {

class GameController : public ludora::SysViewController,
                       public ludora::LDLeaderboardViewControllerDelegate,
                       public ludora::LDAchievementViewControllerDelegate,
                       public ludora::LDFriendRequestComposeViewControllerDelegate {
public:
    enum class Mode { menu, computer, nearby, online, turns };

    void didConstruct() override;
    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(ludora::SysInterfaceOrientation) const override { return true; }

    /// Signs in and shows the menu.
    void start();
    /// A touch that no view took, in points of the window: a tap on a column drops a disc there.
    bool tapAt(ludora::DwPoint windowPoint);

    void playComputer();
    void playNearby();
    /// Presents the library's real-time matchmaker; the match it finds starts a game online.
    void playOnline();
    /// Turns the voice chat of a game online on or off.
    void switchVoice();
    /// Presents the library's turn-based matchmaker; the match it finds opens on the board.
    void playByTurns();
    void showMenu();
    /// Presents the library's leaderboard screen over the game.
    void showLeaderboards();
    void leaderboardViewControllerDidFinish(const ludora::Ref<ludora::LDLeaderboardViewController>& screen) override;
    /// Presents the library's achievement screen over the game.
    void showAchievements();
    /// The player is done with the achievement screen: the game dismisses it.
    void achievementViewControllerDidFinish(const ludora::Ref<ludora::LDAchievementViewController>& screen) override;
    /// Presents the library's friend-request composer, which closes itself.
    void showAddFriends();
    void friendRequestComposeViewControllerDidFinish(
        const ludora::Ref<ludora::LDFriendRequestComposeViewController>& composer) override;

    Mode mode() const { return _mode; }
    const Board& board() const { return _board; }
    /// The local player's colour in the game under way.
    Disc localDisc() const { return _local; }
    bool isLocalTurn() const {
        if (_mode == Mode::turns)
            return _turns->isLocalTurn();
        return _mode != Mode::menu && !_board.isOver() && _board.toMove() == _local;
    }
    int lastColumn() const { return _lastColumn; }
    Layout layout() const;
    Progress& progress() { return _progress; }
    bool isSigningIn() const { return _signingIn; }
    const std::optional<std::string>& alias() const { return _alias; }
    const ludora::Ref<Nearby>& nearby() const { return _nearby; }
    const ludora::Ref<Online>& online() const { return _online; }
    const ludora::Ref<TurnBased>& turns() const { return _turns; }
    /// Whether the picture has changed since the last `pictureDrawn`.
    bool needsPicture() const { return _pictureChanged; }
    void pictureDrawn() { _pictureChanged = false; }
    /// Lays the views out for the window's bounds (turned or not).
    void layOut();

private:
    void newGame(Mode mode, Disc local, std::string opponent);
    void play(int column);
    void computerMoves();
    void gameEnded();
    void update();
    /// The match of a game by turns has changed: the board shows it as the service has it.
    void turnsChanged();
    /// Leaves every game with another player: nearby, online and by turns.
    void leaveOthers();
    void setButtons(std::vector<std::pair<std::string, std::function<void()>>> buttons);

    Mode _mode = Mode::menu;
    Board _board;
    Disc _local = Disc::yellow;
    int _lastColumn = -1;
    std::string _opponent;
    std::optional<std::string> _alias;
    bool _signingIn = false;
    bool _pictureChanged = true;
    Opponent _computer;
    Progress _progress;
    ludora::Ref<Nearby> _nearby;
    ludora::Ref<Online> _online;
    ludora::Ref<TurnBased> _turns;
    ludora::SysTimerHandle _computerTimer;

    ludora::Ref<ludora::SysView> _overlay;
    ludora::Ref<ludora::SysLabel> _title, _status, _player;
    std::vector<ludora::Ref<ludora::LDButton>> _buttons;
    std::vector<std::function<void()>> _buttonWork;
};

} // namespace fourinarow
