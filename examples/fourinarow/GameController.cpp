// The turns of a game and what the views say about them. The board itself is the game's picture
// (Picture.cpp); here are only the texts and buttons over it, which the library draws.

#include "GameController.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/screens/achievements/LDAchievementViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"

#include <algorithm>

using namespace ludora;

namespace fourinarow {

namespace {

// Runs the menu and the games against the computer, nearby, online and by turns on one shared
// board. Local taps enter at tapAt, the other side's discs through callbacks set up in
// didConstruct, and the computer's through a timer. They meet in play, which drops the disc and
// refreshes the view; a game by turns instead has its board copied whole. The status, player line
// and buttons are derived in update from the mode and the board, so state changes come first and
// update after. The actions here pair with the buttons by position.
inline const SysAction<> FirstButtonTapped{"firstButtonTapped"};
inline const SysAction<> SecondButtonTapped{"secondButtonTapped"};
inline const SysAction<> ThirdButtonTapped{"thirdButtonTapped"};
inline const SysAction<> FourthButtonTapped{"fourthButtonTapped"};
inline const SysAction<> FifthButtonTapped{"fifthButtonTapped"};
inline const SysAction<> SixthButtonTapped{"sixthButtonTapped"};
inline const SysAction<> SeventhButtonTapped{"seventhButtonTapped"};

/// The computer waits this long before it answers, so that the player sees their own disc land.
constexpr double ComputerPause = 0.5;

/// The root view: clear, so touches on the board fall through to the game, and laid out by the game.
class Overlay : public SysView {
public:
    // Holds the controller weakly because the controller keeps this view in _overlay; a strong
    // reference back would keep both alive for good.
    explicit Overlay(WeakRef<GameController> controller)
        : SysView(DwRect{}) {
        _controller = std::move(controller);
    }
    // Hands each layout pass to the controller's layOut, so a new size or a change in the shown
    // buttons places everything again. Once the controller is gone, nothing is placed.
    void layoutSubviews() override {
        if (auto controller = _controller.lock())
            controller->layOut();
    }

private:
    WeakRef<GameController> _controller;
};

// The frame starts empty and is set in layOut. The font shrinks to fit the width, since the status
// and player lines carry names of unknown length.
Ref<SysLabel> makeLabel(double size, Ref<SysColor> colour) {
    auto label = make<SysLabel>(DwRect{});
    label->setFont(SysFont::boldSystemFontOfSize(size));
    label->setTextColor(std::move(colour));
    label->setShadowColor(SysColor::colorWithWhiteAlpha(0, 0.6));
    label->setShadowOffset({0, 1});
    label->setBackgroundColor(SysColor::clearColor());
    label->setTextAlignment(SysTextAlignment::center);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

} // namespace

// Wires the nearby, online and turn-based parts and the button actions to this controller. The
// closures are stored in objects that the controller itself holds, so they capture it weakly and
// lock it on each call; a strong capture would form a cycle. A call that comes after the
// controller is gone does nothing.
void GameController::didConstruct() {
    SysViewController::didConstruct();
    _nearby = make<Nearby>();
    WeakRef<GameController> weak = self<GameController>();
    _nearby->onConnected = [weak](const std::string& name, bool movesFirst) {
        if (auto me = weak.lock())
            me->newGame(Mode::nearby, movesFirst ? Disc::yellow : Disc::red, name);
    };
    _nearby->onMove = [weak](int column) {
        auto me = weak.lock();
        // Only a disc that the other side may drop now is taken.
        if (me && me->_mode == Mode::nearby && !me->_board.isOver() && me->_board.toMove() != me->_local &&
            me->_board.canDrop(column))
            me->play(column);
    };
    // A game cut short goes back to the menu, while a finished one stays on the board with its
    // result. In the menu only the texts are refreshed, as the status there depends on whether the
    // picker is open.
    _nearby->onEnded = [weak] {
        auto me = weak.lock();
        if (!me)
            return;
        if (me->_mode == Mode::nearby && !me->_board.isOver()) {
            me->_mode = Mode::menu;
            me->update();
            // Set after update, which writes the menu's own status and would otherwise replace
            // this message.
            me->_status->setText(me->_opponent + " has left the game.");
        } else if (me->_mode == Mode::menu) {
            me->update();
        }
    };
    _online = make<Online>();
    // The nearby and turn-based games are left only now that an online game has really begun.
    // Yellow goes to whoever moves first, as the board gives yellow the first disc.
    _online->onStarted = [weak](const std::string& name, bool movesFirst) {
        if (auto me = weak.lock()) {
            me->_nearby->leave();
            me->_turns->close();
            me->newGame(Mode::online, movesFirst ? Disc::yellow : Disc::red, name);
        }
    };
    // Returns whether the disc was taken. The sender's count must equal this board's: with 5 discs
    // here, a move sent for a board of 4 is refused, so a repeated or out-of-step move cannot land
    // as a new one.
    _online->onMove = [weak](int column, int discsBefore) {
        auto me = weak.lock();
        // Only a disc that the other side may drop now, onto the board as this side has it, is taken.
        if (!me || me->_mode != Mode::online || me->_board.isOver() || me->_board.toMove() == me->_local ||
            me->_board.discCount() != discsBefore || !me->_board.canDrop(column))
            return false;
        me->play(column);
        return true;
    };
    // Ignored once the board is over, so that the result stays on the screen when the other side
    // leaves afterwards. The reason is written after update for the same cause as in the nearby
    // case.
    _online->onEnded = [weak](const std::string& why) {
        auto me = weak.lock();
        if (!me || me->_mode != Mode::online || me->_board.isOver())
            return;
        me->_mode = Mode::menu;
        me->update();
        me->_status->setText(why);
    };
    _online->onChanged = [weak] {
        if (auto me = weak.lock())
            me->update();
    };
    _turns = make<TurnBased>();
    _turns->onChanged = [weak] {
        if (auto me = weak.lock())
            me->turnsChanged();
    };
    // The work is looked up at the moment of the tap, so setButtons can change what a button does
    // without wiring it again. Each handler checks the list's length first, because the list holds
    // entries for the shown buttons only.
    handleAction(FirstButtonTapped, std::function<void()>([weak] {
                     if (auto me = weak.lock(); me && !me->_buttonWork.empty())
                         me->_buttonWork[0]();
                 }));
    handleAction(SecondButtonTapped, std::function<void()>([weak] {
                     if (auto me = weak.lock(); me && me->_buttonWork.size() > 1)
                         me->_buttonWork[1]();
                 }));
    handleAction(ThirdButtonTapped, std::function<void()>([weak] {
                     if (auto me = weak.lock(); me && me->_buttonWork.size() > 2)
                         me->_buttonWork[2]();
                 }));
    handleAction(FourthButtonTapped, std::function<void()>([weak] {
                     if (auto me = weak.lock(); me && me->_buttonWork.size() > 3)
                         me->_buttonWork[3]();
                 }));
    handleAction(FifthButtonTapped, std::function<void()>([weak] {
                     if (auto me = weak.lock(); me && me->_buttonWork.size() > 4)
                         me->_buttonWork[4]();
                 }));
    handleAction(SixthButtonTapped, std::function<void()>([weak] {
                     if (auto me = weak.lock(); me && me->_buttonWork.size() > 5)
                         me->_buttonWork[5]();
                 }));
    handleAction(SeventhButtonTapped, std::function<void()>([weak] {
                     if (auto me = weak.lock(); me && me->_buttonWork.size() > 6)
                         me->_buttonWork[6]();
                 }));
}

// Builds the labels and buttons once. The view must be set before the closing update, which
// reaches setButtons and asks for the view there.
void GameController::loadView() {
    auto overlay = make<Overlay>(self<GameController>());
    overlay->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    bool tablet = SysScreen::isPad();
    _title = makeLabel(tablet ? 48 : 26, SysColor::colorWithRGBA(1, 0.86, 0.35, 1));
    _title->setText("Four in a Row");
    _status = makeLabel(tablet ? 26 : 15, SysColor::whiteColor());
    _player = makeLabel(tablet ? 15 : 11, SysColor::colorWithWhiteAlpha(1, 0.75));
    for (auto label : {_title, _status, _player})
        overlay->addSubview(label);
    // The order here fixes each button's index, which must match the index its action uses in
    // _buttonWork. Seven is also the length of the longest list, the signed-in menu; setButtons
    // would leave out an eighth entry.
    for (const SysAction<>* action : {&FirstButtonTapped, &SecondButtonTapped, &ThirdButtonTapped, &FourthButtonTapped,
                                      &FifthButtonTapped, &SixthButtonTapped, &SeventhButtonTapped}) {
        auto button = make<LDButton>(nullptr, LDButtonKind::largeRibbon);
        button->addTargetActionForControlEvents(self<GameController>(), *action, SysControlEventTouchUpInside);
        // Hidden until setButtons gives it a title and work.
        button->setHidden(true);
        overlay->addSubview(button);
        _buttons.push_back(button);
    }
    _overlay = overlay;
    setView(overlay);
    update();
}

// Computes the layout afresh from the current size and button count, so layOut and tapAt agree on
// where things are.
Layout GameController::layout() const {
    // A game's board grows into the room that the menu's buttons leave.
    int shown = 0;
    for (const auto& button : _buttons)
        shown += button->isHidden() ? 0 : 1;
    // Room is kept for at least two buttons: one shown button still counts as 2, so the board does
    // not change size between one and two, while the signed-in menu passes 7. Before the view
    // exists the screen's size stands in.
    return Layout::forSize(_overlay ? _overlay->bounds().size : SysScreen::mainScreenBounds().size, std::max(shown, 2));
}

void GameController::layOut() {
    Layout l = layout();
    _title->setFrame(l.title);
    _status->setFrame(l.status);
    _player->setFrame(l.player);
    // Hidden buttons take no space, so the shown ones stack without gaps. Each is centred at its
    // own width and rounded to a whole point: a middle of 160 and a width of 121 give 99.5, which
    // becomes 100.
    double y = l.buttons.minY();
    for (const auto& button : _buttons) {
        if (button->isHidden())
            continue;
        DwSize size = button->sizeThatFits({l.buttons.width(), 0});
        button->setFrame({std::round(l.buttons.midX() - size.width / 2), y, size.width, l.buttonHeight});
        y += l.buttonHeight + l.buttonGap;
    }
    _pictureChanged = true;
}

void GameController::start() {
    // Called for its effect: loadView makes the labels, and update does nothing until they exist.
    view();
    _signingIn = true;
    update();
    WeakRef<GameController> weak = self<GameController>();
    // The answer may come much later, so the game is already playable offline. No alias means that
    // the sign-in did not succeed, and the menu then keeps to the two games that need no account.
    _progress.signIn([weak](std::optional<std::string> alias) {
        if (auto me = weak.lock()) {
            me->_signingIn = false;
            me->_alias = std::move(alias);
            // Turns and invitations of games by turns reach a signed-in player only.
            if (me->_alias) {
                me->_turns->listen();
                me->_online->listen(me);
            }
            me->update();
        }
    });
}

void GameController::leaveOthers() {
    _nearby->leave();
    // The argument is false only while an online game is still being played: 12 discs without a
    // winner give false, the menu or a finished board true. It is read from _mode and _board, so
    // callers must come here before they change either.
    _online->leave(_mode != Mode::online || _board.isOver());
    _turns->close();
}

void GameController::showMenu() {
    // Stops an answer of the computer that is still waiting, which belongs to the board about to
    // be cleared.
    _computerTimer.cancel();
    leaveOthers();
    _mode = Mode::menu;
    _board = Board();
    // Minus one stands for no disc dropped yet, as 0 is a real column.
    _lastColumn = -1;
    update();
}

void GameController::showLeaderboards() {
    // The screen shows the running game's boards; its Done comes back here, and the game dismisses it.
    auto screen = make<LDLeaderboardViewController>();
    screen->setLeaderboardDelegate(
        std::static_pointer_cast<LDLeaderboardViewControllerDelegate>(self<GameController>()));
    presentViewControllerAnimatedCompletion(screen, true);
}

void GameController::leaderboardViewControllerDidFinish(const Ref<LDLeaderboardViewController>&) {
    dismissViewControllerAnimatedCompletion(true, nullptr);
}

void GameController::showAchievements() {
    // The screen must be presented; the game dismisses it when the player is done.
    auto screen = make<LDAchievementViewController>();
    screen->setAchievementDelegate(
        std::static_pointer_cast<LDAchievementViewControllerDelegate>(self<GameController>()));
    presentViewControllerAnimatedCompletion(screen, true);
}

void GameController::achievementViewControllerDidFinish(const Ref<LDAchievementViewController>&) {
    dismissViewControllerAnimatedCompletion(true);
}

void GameController::showAddFriends() {
    auto composer = make<LDFriendRequestComposeViewController>();
    composer->setMessage("Fancy a game of four in a row?");
    composer->setComposeViewDelegate(
        std::static_pointer_cast<LDFriendRequestComposeViewControllerDelegate>(self<GameController>()));
    presentViewControllerAnimatedCompletion(composer, true);
}

void GameController::friendRequestComposeViewControllerDidFinish(const Ref<LDFriendRequestComposeViewController>&) {
    update();
}

// The player is always yellow and so moves first; newGame therefore has no need to start the
// computer's timer.
void GameController::playComputer() {
    leaveOthers();
    newGame(Mode::computer, Disc::yellow, "The computer");
}

void GameController::playNearby() {
    _computerTimer.cancel();
    _online->leave(_mode != Mode::online || _board.isOver());
    _turns->close();
    _mode = Mode::menu;
    // The picker comes before update, which asks for it to choose between "Looking for players
    // nearby" and "Pick a game".
    _nearby->showPicker(_alias);
    update();
}

void GameController::playOnline() {
    // The game on the board goes on until the matchmaker has found the next one.
    _computerTimer.cancel();
    _nearby->leave();
    _online->showMatchmaker();
}

void GameController::switchVoice() {
    _online->setVoice(!_online->isVoiceOn());
}

// The mode is not changed here: turnsChanged switches to the match once _turns reports that it has
// one.
void GameController::playByTurns() {
    _computerTimer.cancel();
    _nearby->leave();
    _online->leave(_mode != Mode::online || _board.isOver());
    _turns->showMatchmaker(self<GameController>());
}

void GameController::turnsChanged() {
    const Ref<LDTurnBasedMatch>& match = _turns->match();
    if (!match) {
        update();
        return;
    }
    // The board always shows the match as its data has it; the taps go to the match.
    _computerTimer.cancel();
    _nearby->leave();
    // Must come before the mode changes, or a running online game would be left as though none
    // were being played.
    _online->leave(_mode != Mode::online || _board.isOver());
    _mode = Mode::turns;
    _board = _turns->moves().board;
    _local = _turns->localDisc();
    _lastColumn = _turns->moves().lastColumn().value_or(-1);
    _opponent = _turns->opponentName().value_or("Your opponent");
    update();
}

// Resets the board and everything that describes it, then refreshes the view. It leaves no other
// game itself; playComputer does that beforehand, while the old mode and board can still be read.
void GameController::newGame(Mode mode, Disc local, std::string opponent) {
    _computerTimer.cancel();
    _mode = mode;
    _board = Board();
    _local = local;
    _lastColumn = -1;
    _opponent = std::move(opponent);
    update();
}

// Returns whether the tap fell on a column, not whether a disc was dropped: a tap on a full column
// or out of turn still gives true. False tells the caller that the tap missed the board.
bool GameController::tapAt(DwPoint windowPoint) {
    std::optional<int> column = layout().columnAt(windowPoint);
    if (!column)
        return false;
    if (_mode == Mode::turns) {
        // No disc is dropped on this board; it changes when turnsChanged copies the match's moves.
        _turns->play(*column);
        return true;
    }
    if (isLocalTurn() && _board.canDrop(*column)) {
        // A move is sent before it is dropped here. If sending fails the board stays as it was, so
        // this side never runs ahead of the other.
        if (_mode == Mode::nearby && !_nearby->sendMove(*column))
            return true;
        // The count is taken before the drop, as the receiver's onMove compares it with its own
        // board: the seventh disc is sent with 6.
        if (_mode == Mode::online && !_online->sendMove(*column, _board.discCount()))
            return true;
        play(*column);
    }
    return true;
}

void GameController::play(int column) {
    // Tests whether a row came back, not its value, so a disc landing in row 0 counts as dropped.
    // A refused drop changes nothing and starts no timer.
    if (!_board.drop(column))
        return;
    _lastColumn = column;
    // The end is checked before the computer's turn, so no answer is scheduled on a finished
    // board.
    if (_board.isOver()) {
        gameEnded();
    } else if (_mode == Mode::computer && _board.toMove() != _local) {
        WeakRef<GameController> weak = self<GameController>();
        // The timer is kept so that leaving or restarting the game can cancel it.
        _computerTimer = SysQueue::main()->after(ComputerPause, [weak] {
            if (auto me = weak.lock())
                me->computerMoves();
        });
    }
    update();
}

void GameController::computerMoves() {
    // Time has passed since the timer was set, so the state is checked again. The play that
    // follows hands the turn back to the player and so schedules no second answer.
    if (_mode != Mode::computer || _board.isOver() || _board.toMove() == _local)
        return;
    play(_computer.chooseColumn(_board));
}

void GameController::gameEnded() {
    // Yellow moves first and holds the odd disc: of 7 discs yellow has (7 + 1) / 2 = 4 and red 7 /
    // 2 = 3, while of 8 both have 4.
    int localDiscs = (_board.discCount() + (_local == Disc::yellow ? 1 : 0)) / 2;
    if (_mode == Mode::computer)
        _progress.computerGameEnded(_board.winner(), _local, localDiscs);
    else if (_mode == Mode::nearby)
        _progress.nearbyGameEnded(_board.winner(), _local);
}

// Shows the first buttons with the given titles and work and hides the rest. With two entries,
// buttons 0 and 1 show and _buttonWork has length 2, so the indexes of both lists stay equal.
void GameController::setButtons(std::vector<std::pair<std::string, std::function<void()>>> buttons) {
    _buttonWork.clear();
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        bool shown = i < buttons.size();
        _buttons[i]->setHidden(!shown);
        if (!shown)
            continue;
        _buttons[i]->setTitleForState(buttons[i].first, SysControlStateNormal);
        _buttons[i]->setAccessibilityLabel(buttons[i].first);
        _buttonWork.push_back(std::move(buttons[i].second));
    }
    // The number of shown buttons feeds the layout, so the labels, buttons and board may all have
    // to move.
    view()->setNeedsLayout();
}

void GameController::update() {
    // The labels are made in loadView; a change that arrives earlier is not lost, since loadView
    // ends with an update of its own.
    if (!_title)
        return;
    WeakRef<GameController> weak = self<GameController>();
    // Wraps a method as button work that holds the controller weakly, because the controller
    // stores the result in _buttonWork.
    auto later = [weak](void (GameController::*work)()) {
        return [weak, work] {
            if (auto me = weak.lock())
                (me.get()->*work)();
        };
    };
    _player->setText(_signingIn ? "Signing in\u2026" : _alias ? "Signed in as " + *_alias : "Playing offline");
    std::string opponent = _opponent;
    switch (_mode) {
    case Mode::menu:
        _status->setText(_nearby->picker() ? "Looking for players nearby\u2026" : "Pick a game");
        if (_alias)
            setButtons({{"Play the computer", later(&GameController::playComputer)},
                        {"Play nearby", later(&GameController::playNearby)},
                        {"Play online", later(&GameController::playOnline)},
                        {"Play by turns", later(&GameController::playByTurns)},
                        {"Leaderboards", later(&GameController::showLeaderboards)},
                        {"Achievements", later(&GameController::showAchievements)},
                        {"Add friends", later(&GameController::showAddFriends)}});
        else
            setButtons({{"Play the computer", later(&GameController::playComputer)},
                        {"Play nearby", later(&GameController::playNearby)}});
        break;
    case Mode::turns:
        _status->setText(_turns->statusText());
        setButtons(
            {{"Play by turns", later(&GameController::playByTurns)}, {"Menu", later(&GameController::showMenu)}});
        break;
    case Mode::computer:
    case Mode::nearby:
    case Mode::online: {
        // The winner is tested before the full board, since the 42nd disc can both fill it and
        // complete a line, which is a win and not a draw.
        if (_board.winner() == _local)
            _status->setText("You win!");
        else if (_board.winner() != Disc::none)
            _status->setText(opponent + " wins.");
        else if (_board.isFull())
            _status->setText("A draw: the board is full.");
        else if (isLocalTurn() && _mode != Mode::computer)
            _status->setText(std::string("Your turn against ") + opponent +
                             (_local == Disc::yellow ? ": you play yellow" : ": you play red"));
        else if (isLocalTurn())
            _status->setText(_local == Disc::yellow ? "Your turn: you play yellow" : "Your turn: you play red");
        else
            _status->setText(_mode == Mode::computer ? "The computer is thinking\u2026" : opponent + "'s turn");
        // A voice note replaces whatever status was just chosen, even the result of a finished
        // game.
        if (_mode == Mode::online && !_online->voiceNote().empty())
            _status->setText(_online->voiceNote());
        if (_mode == Mode::computer && _board.isOver())
            setButtons(
                {{"Play again", later(&GameController::playComputer)}, {"Menu", later(&GameController::showMenu)}});
        else if (_mode == Mode::online && _board.isOver())
            setButtons(
                {{"Play online", later(&GameController::playOnline)}, {"Menu", later(&GameController::showMenu)}});
        else if (_mode == Mode::online)
            setButtons({{_online->isVoiceOn() ? "Voice: on" : "Voice: off", later(&GameController::switchVoice)},
                        {"Menu", later(&GameController::showMenu)}});
        else
            setButtons({{"Menu", later(&GameController::showMenu)}});
        break;
    }
    }
    _pictureChanged = true;
}

} // namespace fourinarow
