// No window here: SDL's software renderer draws into a picture in memory, and the touches are SDL
// finger events, handed in exactly as a window's would be. A player's moves are chosen by a deeper
// search than the computer's own.

#include "Tour.h"

#include "Shell.h"

#include "ludora/host/base/SysClock.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysControl.h"
#include "ludora/host/web/SysWebView.h"
#include "ludora/peer/LDBluetoothSupport.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/achievements/LDAchievementSectionDataSource.h"
#include "ludora/screens/achievements/LDAchievementViewController.h"
#include "ludora/screens/achievements/LDAchievementViewControllerPrivate.h"
#include "ludora/screens/compose/LDFriendRequestComposeViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardCategoryViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"
#include "ludora/screens/matchmaker/LDFriendPickerListSection.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewController.h"
#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"
#include "ludora/screens/peerpicker/LDPeerPickerViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedInviteViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesDataSource.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesSection.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchesViewController.h"
#include "ludora/screens/turnbased/LDTurnBasedMatchmakerViewController.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace ludora;

namespace fourinarow::Tour {

namespace {

Ref<SysView> findIn(const Ref<SysView>& view, std::string_view text) {
    if (view->isHidden() || view->alpha() <= 0)
        return nullptr;
    if (view->accessibilityLabel() == text)
        return view;
    for (const Ref<SysView>& child : view->subviews())
        if (Ref<SysView> found = findIn(child, text))
            return found;
    return nullptr;
}

Ref<SysWebView> findWebView(const Ref<SysView>& view) {
    if (view->isHidden())
        return nullptr;
    if (auto page = std::dynamic_pointer_cast<SysWebView>(view))
        return page;
    for (const Ref<SysView>& child : view->subviews())
        if (Ref<SysWebView> found = findWebView(child))
            return found;
    return nullptr;
}

/// Another device nearby, as its own picker would drive its session: it hears invitations, and can
/// answer them and invite in turn.
struct NearbyStranger : LDSessionPrivateDelegate, LDSessionDataReceiveHandler {
    Ref<LDSession> session;
    std::vector<std::string> requests;
    std::string received;

    explicit NearbyStranger(std::string name) {
        session = make<LDSession>(std::nullopt, std::move(name), LDSessionModePeer);
    }
    void start(const std::shared_ptr<NearbyStranger>& me) {
        session->setPrivateDelegate(me);
        session->setDataReceiveHandlerWithContext(me, nullptr);
        session->setAvailable(true);
    }
    void sessionDidReceiveConnectionRequestFromPeer(const Ref<LDSession>& s, const std::string& peer) override {
        requests.push_back(peer);
    }
    void receiveDataFromPeerInSessionContext(const SysData& data, const std::string&, const Ref<LDSession>&,
                                             void*) override {
        received = std::string(data.view());
    }
};

class Driver {
public:
    Driver(Shell& shell, SDL_Surface* surface, std::string folder, std::string device)
        : _shell(shell)
        , _surface(surface)
        , _folder(std::move(folder))
        , _device(std::move(device)) {}

    GameController& game() { return _shell.game(); }

    /// Lets the library run, in real time, until `done` or `seconds` have passed.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            SysMainQueue::runUntil(done, std::chrono::milliseconds(20));
            _shell.frame();
        }
        _shell.frame();
        return true;
    }
    /// Moves the library's clock on, so that pauses and animations end at once.
    void skip(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            SysClock::advance(SysSeconds(0.05));
            _shell.frame();
        }
    }

    Ref<SysView> find(std::string_view text) {
        _shell.frame();
        auto windows = SysWindow::windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (!(*it)->isHidden())
                if (Ref<SysView> found = findIn(*it, text))
                    return found;
        return nullptr;
    }
    /// The page of the library's account screen, when one is shown.
    Ref<SysWebView> accountPage() {
        _shell.frame();
        for (const Ref<SysWindow>& window : SysWindow::windows())
            if (Ref<SysWebView> page = findWebView(window))
                return page;
        return nullptr;
    }
    bool tap(std::string_view text) { return tapView(find(text), text); }
    /// The same, looking only inside `root` (a presented screen over the game's own buttons).
    bool tapIn(const Ref<SysView>& root, std::string_view text) {
        _shell.frame();
        return tapView(root ? findIn(root, text) : nullptr, text);
    }
    bool tapView(const Ref<SysView>& view, std::string_view text) {
        if (!view) {
            std::fprintf(stderr, "tour: nothing reads \"%.*s\"\n", int(text.size()), text.data());
            return false;
        }
        DwRect b = view->bounds();
        Ref<SysWindow> window = view->window();
        DwPoint inWindow = view->convertPointToView({b.midX(), b.midY()}, nullptr);
        touch(window ? window->screenPointForWindowPoint(inWindow) : inWindow);
        return true;
    }
    void tapColumn(int column) {
        DwRect top = game().layout().cellRect(column, Board::rows - 1);
        touch(_shell.window()->screenPointForWindowPoint({top.midX(), top.midY()}));
    }
    /// A finger down and up at a point of the screen.
    void touch(DwPoint screen) {
        DwRect shown = _shell.adapter().screenRectInOutput();
        double factor = shown.size.width / SysScreen::mainScreenBounds().size.width;
        SDL_Event event{};
        event.tfinger.x = float((shown.origin.x + screen.x * factor) / _surface->w);
        event.tfinger.y = float((shown.origin.y + screen.y * factor) / _surface->h);
        event.tfinger.fingerId = 1;
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            event.type = type;
            _shell.handle(event);
            _shell.frame();
        }
    }

    /// Plays the local side's move with the deeper search, or waits for the other side's.
    void playTurn(GameController::Mode mode) {
        if (game().isLocalTurn()) {
            tapColumn(_player.chooseColumn(game().board()));
        } else if (mode == GameController::Mode::computer) {
            skip(0.6);
        } else {
            // The other side's move comes over the network (nearby), or through the service (by turns).
            waitFor([&] { return game().isLocalTurn() || game().board().isOver() || game().mode() != mode; }, 60);
        }
    }
    bool playToTheEnd(GameController::Mode mode, const std::function<void(int)>& afterEachTurn = nullptr) {
        for (int turn = 0; game().mode() == mode && !game().board().isOver() && turn < 200; ++turn) {
            playTurn(mode);
            if (afterEachTurn)
                afterEachTurn(game().board().discCount());
        }
        return game().board().isOver();
    }
    bool signIn() {
        game().start();
        return waitFor([&] { return !game().isSigningIn(); }, 60) && game().alias();
    }
    bool reportsAnswered() {
        return waitFor([&] { return game().progress().pendingReports() == 0; }, 60) &&
               game().progress().failedReports() == 0;
    }

    /// The turn-based matchmaker, while it is presented over the game.
    Ref<LDTurnBasedMatchmakerViewController> matchmaker() {
        return std::dynamic_pointer_cast<LDTurnBasedMatchmakerViewController>(game().presentedViewController());
    }
    /// The screen on top of the matchmaker, when it is one of type `Screen`.
    template <class Screen> Ref<Screen> matchmakerTop() {
        auto screen = matchmaker();
        return screen ? std::dynamic_pointer_cast<Screen>(screen->topViewController()) : nullptr;
    }
    /// How many matches the matchmaker's list shows.
    std::size_t listedMatches() {
        auto screen = matchmaker();
        auto source = screen ? screen->privateViewController()->matchesDataSource() : nullptr;
        if (!source)
            return 0;
        std::size_t count = 0;
        for (const auto& section : {source->invitationSection(), source->yourTurnSection(), source->otherTurnSection(),
                                    source->finishedSection()})
            count += section ? section->matches().size() : 0;
        return count;
    }

    /// The real-time matchmaker's body, while the matchmaker is presented over the game.
    Ref<LDMatchmakerViewControllerPrivate> realTimeMatchmaker() {
        auto screen = std::dynamic_pointer_cast<LDMatchmakerViewController>(game().presentedViewController());
        return screen ? screen->privateViewController() : nullptr;
    }

    Ref<LDPeerPickerViewController> pickerBody() {
        auto picker = game().nearby()->picker();
        return picker ? picker->pickerViewController() : nullptr;
    }
    /// The picker shows `state` with no animation running.
    bool pickerShows(LDPeerPickerState state, double seconds = 20) {
        bool shown = waitFor(
            [&] {
                auto body = pickerBody();
                return body && body->state() == state && !body->isAnimating() && body->alertPresented();
            },
            seconds);
        if (!shown)
            std::fprintf(stderr, "tour: the picker shows %s, not %s\n",
                         pickerBody() ? LDPeerPickerStateName(pickerBody()->state()).c_str() : "nothing",
                         LDPeerPickerStateName(state).c_str());
        return shown;
    }

    /// Saves the screen as it stands, named after it. A screen turned on its side is saved as a person
    /// holding the device that way sees it.
    void snap(const std::string& name, bool sideways = false) {
        skip(0.4);
        if (_folder.empty())
            return;
        int width = _surface->w, height = _surface->h;
        std::size_t pitch = std::size_t(_surface->pitch), depth = _surface->format->BytesPerPixel;
        std::vector<std::uint8_t> pixels(pitch * std::size_t(height));
        SDL_LockSurface(_surface);
        std::memcpy(pixels.data(), _surface->pixels, pixels.size());
        SDL_UnlockSurface(_surface);
        if (sideways) {
            // The window draws a turned interface into the upright frame, its top along the right edge.
            std::vector<std::uint8_t> turned(std::size_t(width) * std::size_t(height) * depth);
            for (int y = 0; y < width; ++y)
                for (int x = 0; x < height; ++x)
                    std::memcpy(&turned[(std::size_t(y) * std::size_t(height) + std::size_t(x)) * depth],
                                &pixels[std::size_t(x) * pitch + std::size_t(width - 1 - y) * depth], depth);
            pixels = std::move(turned);
            std::swap(width, height);
            pitch = std::size_t(width) * depth;
        }
        auto image = DwImage::createWithPixels(width, height, DwPixelFormat::opaqueRGB, std::move(pixels), pitch);
        std::filesystem::path path = std::filesystem::path(_folder) / (_device + "-" + name + ".png");
        std::string bytes = image ? image->pngData() : std::string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        std::printf("saved %s\n", path.c_str());
    }
    /// The screen upright and turned on its side.
    void snapBothWays(const std::string& name) {
        snap(name + "-portrait");
        _shell.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0);
        snap(name + "-landscape", true);
        _shell.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::portrait, 0);
        skip(0.1);
    }

private:
    Shell& _shell;
    SDL_Surface* _surface;
    std::string _folder, _device;
    Opponent _player{6};
};

#define TOUR_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "tour: failed at line %d: %s\n", __LINE__, #condition);                               \
            return 1;                                                                                                  \
        }                                                                                                              \
    } while (0)

int tourTheScreens(Driver& driver) {
    GameController& game = driver.game();
    // The game also runs signed out; then the menu says so.
    driver.signIn();
    driver.snapBothWays("menu");

    TOUR_CHECK(driver.tap("Play the computer"));
    driver.playToTheEnd(GameController::Mode::computer, [&](int discs) {
        if (discs == 6)
            driver.snapBothWays("game");
    });
    TOUR_CHECK(game.board().isOver());
    driver.snapBothWays("game-over");
    driver.reportsAnswered();
    TOUR_CHECK(driver.tap("Menu"));

    // The leaderboards: the default board on top of the list of the game's three boards (signed in only).
    if (game.alias()) {
        TOUR_CHECK(driver.tap("Leaderboards"));
        auto leaderboards = [&] {
            return game.presentedViewController();
        };
        TOUR_CHECK(
            driver.waitFor([&] { return leaderboards() && findIn(leaderboards()->view(), "\u201cCleo\u201d"); }, 30));
        driver.snapBothWays("leaderboard");
        TOUR_CHECK(driver.tapIn(leaderboards()->view(), "Leaderboards"));
        TOUR_CHECK(driver.waitFor(
            [&] {
                auto screen = std::dynamic_pointer_cast<LDLeaderboardViewController>(leaderboards());
                auto list =
                    screen ? std::dynamic_pointer_cast<LDLeaderboardCategoryViewController>(screen->topViewController())
                           : nullptr;
                return list && list->categories().size() == 3;
            },
            30));
        driver.snapBothWays("leaderboard-categories");
        TOUR_CHECK(driver.tapIn(leaderboards()->view(), "Done"));
        TOUR_CHECK(driver.waitFor([&] { return !leaderboards(); }, 10));
    }

    // The achievement screen, with what the game just reported (signed in only).
    if (game.alias()) {
        TOUR_CHECK(driver.tap("Achievements"));
        auto screen = std::dynamic_pointer_cast<LDAchievementViewController>(game.presentedViewController());
        TOUR_CHECK(screen);
        TOUR_CHECK(driver.waitFor(
            [&] {
                auto section = screen->privateController()->achievementViewSection();
                return section && section->sectionItemCountInTableView(nullptr) > 0;
            },
            20));
        driver.waitFor([] { return false; }, 0.5); // the pies and tokens arrive
        driver.snapBothWays("achievements");
        TOUR_CHECK(driver.tap("Done"));
        driver.skip(0.5);
        TOUR_CHECK(!game.presentedViewController());

        // The friend-request composer with the game's message; Cancel closes it.
        TOUR_CHECK(driver.tap("Add friends"));
        auto composer = std::dynamic_pointer_cast<LDFriendRequestComposeViewController>(game.presentedViewController());
        TOUR_CHECK(composer);
        TOUR_CHECK(driver.waitFor([&] { return !composer->composeController()->composeFieldsHidden(); }, 20));
        driver.skip(0.5);
        driver.snapBothWays("compose");
        composer->composeController()->cancelButtonClicked();
        driver.skip(0.5);
        TOUR_CHECK(!game.presentedViewController());
    }

    // The radio panels: the picker asks for the radio, or says that it failed or is missing.
    for (auto [status, name] : {std::pair<std::int32_t, const char*>{LDBluetoothStatusOff, "picker-radio-off"},
                                {LDBluetoothStatusRadioError, "picker-radio-error"},
                                {7, "picker-radio-unsupported"}}) {
        LDBluetoothSupport::setBluetoothStatus(status);
        TOUR_CHECK(driver.tap("Play nearby"));
        TOUR_CHECK(driver.waitFor(
            [&] {
                return driver.pickerBody() && driver.pickerBody()->alertPresented() &&
                       !driver.pickerBody()->isAnimating();
            },
            10));
        driver.snapBothWays(name);
        game.showMenu();
        driver.skip(0.5);
    }
    LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusReady);

    TOUR_CHECK(driver.tap("Play nearby"));
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStateNoPeers));
    driver.snapBothWays("picker-looking");

    auto stranger = std::make_shared<NearbyStranger>("Bramble");
    stranger->start(stranger);
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStatePeerChooser));
    TOUR_CHECK(driver.waitFor([&] { return driver.find("Bramble") != nullptr; }, 20));
    driver.snapBothWays("picker-players");
    std::string me = driver.pickerBody()->currentSession()->peerID();

    TOUR_CHECK(driver.tap("Bramble"));
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStateWaiting));
    driver.snapBothWays("picker-waiting");
    TOUR_CHECK(driver.waitFor([&] { return !stranger->requests.empty(); }, 10));
    stranger->session->denyConnectionFromPeer(me);
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStateDeclined));
    driver.snapBothWays("picker-declined");
    TOUR_CHECK(driver.tap("OK"));
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStatePeerChooser));

    stranger->session->connectToPeerWithTimeout(me, 30);
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStateInvited));
    driver.snapBothWays("picker-invited");
    stranger->session->cancelConnectToPeer(me);
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStateCancelled));
    driver.snapBothWays("picker-cancelled");
    TOUR_CHECK(driver.tap("OK"));
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStatePeerChooser));

    // A player who goes away while their answer is awaited.
    auto leaving = std::make_shared<NearbyStranger>("Quill");
    leaving->start(leaving);
    TOUR_CHECK(driver.waitFor([&] { return driver.find("Quill") != nullptr; }, 20));
    TOUR_CHECK(driver.tap("Quill"));
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStateWaiting));
    TOUR_CHECK(driver.waitFor([&] { return !leaving->requests.empty(); }, 10));
    leaving->session->setAvailable(false);
    leaving.reset();
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStateLostConnection, 40));
    driver.snapBothWays("picker-lost");
    TOUR_CHECK(driver.tap("OK"));
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStatePeerChooser));

    stranger->session->connectToPeerWithTimeout(me, 30);
    TOUR_CHECK(driver.pickerShows(LDPeerPickerStateInvited));
    TOUR_CHECK(driver.waitFor(
        [&] {
            auto accept = std::dynamic_pointer_cast<SysControl>(driver.find("Accept"));
            return accept && accept->isEnabled();
        },
        10));
    TOUR_CHECK(driver.tap("Accept"));
    TOUR_CHECK(driver.waitFor([&] { return game.mode() == GameController::Mode::nearby; }, 20));
    // The stranger drops a disc when it is their turn; then it is this player's.
    if (!game.isLocalTurn()) {
        Ref<SysError> error;
        stranger->session->sendDataToPeersWithDataMode(SysData::fromString(Nearby::moveMessage(3)), {me},
                                                       LDSessionSendDataReliable, &error);
        TOUR_CHECK(driver.waitFor([&] { return game.isLocalTurn(); }, 10));
    }
    driver.skip(0.5);
    driver.snapBothWays("nearby-game");
    stranger->session->disconnectFromAllPeers();
    TOUR_CHECK(driver.waitFor([&] { return game.mode() == GameController::Mode::menu; }, 20));
    driver.snapBothWays("nearby-left");
    stranger->session->setAvailable(false);
    return 0;
}

/// The matchmaker's list, once it shows its matches (a list with none gives way to the new-match screen).
bool listShows(Driver& driver) {
    return driver.waitFor(
        [&] {
            return driver.listedMatches() > 0 && driver.matchmakerTop<LDTurnBasedMatchesViewController>() &&
                   !driver.matchmaker()->isBeingPresented();
        },
        60);
}

/// The new-match screen on top, with the player's friends loaded.
Ref<LDTurnBasedInviteViewController> newMatchShows(Driver& driver) {
    Ref<LDTurnBasedInviteViewController> screen;
    bool shown = driver.waitFor(
        [&] {
            screen = driver.matchmakerTop<LDTurnBasedInviteViewController>();
            return screen && screen->friendPlayers() && screen->pushStatus() != 0 && screen->view()->window();
        },
        60);
    return shown ? screen : nullptr;
}

// One side of a game by turns between two devices. The inviting side presents the matchmaker, picks
// the friend named `invite` on the new-match screen and plays first; the other side is asked by the
// game's alert and accepts. Both play to the end, each move passing the turn through the service, and
// both look at the list afterwards. The pictures are named after the side.
int playByTurns(Driver& driver, const std::string& invite) {
    GameController& game = driver.game();
    std::string side = invite.empty() ? "turns-invited-" : "turns-inviting-";
    TOUR_CHECK(driver.signIn());
    bool listSeen = false;
    if (!invite.empty()) {
        TOUR_CHECK(driver.tap("Play by turns"));
        TOUR_CHECK(driver.waitFor([&] { return driver.matchmaker() != nullptr; }, 10));
        TOUR_CHECK(driver.waitFor(
            [&] {
                return driver.matchmakerTop<LDTurnBasedInviteViewController>() ||
                       (driver.listedMatches() > 0 && driver.matchmakerTop<LDTurnBasedMatchesViewController>());
            },
            60));
        if (driver.matchmakerTop<LDTurnBasedMatchesViewController>()) {
            TOUR_CHECK(listShows(driver));
            driver.snapBothWays(side + "list");
            listSeen = true;
            TOUR_CHECK(driver.tapIn(driver.matchmaker()->view(), "+"));
        }
        Ref<LDTurnBasedInviteViewController> newMatch = newMatchShows(driver);
        TOUR_CHECK(newMatch);
        driver.snapBothWays(side + "new-match");
        // The second slot's Invite opens the friend picker, where the friend is chosen with a message.
        TOUR_CHECK(driver.tapIn(newMatch->view(), "Invite"));
        Ref<LDFriendPickerViewController> picker;
        Ref<LDPlayer> chosen;
        TOUR_CHECK(driver.waitFor(
            [&] {
                picker = driver.matchmakerTop<LDFriendPickerViewController>();
                if (!picker || !picker->friendListSection())
                    return false;
                for (const auto& player : picker->friendListSection()->friends())
                    if (player->alias() == invite)
                        chosen = player;
                return chosen != nullptr;
            },
            60));
        driver.skip(0.5);
        picker->didSelectPlayer(chosen);
        picker->gameInviteMessageViewControllerDidFinishWithMessage(nullptr, std::string("Four in a row, by turns?"));
        TOUR_CHECK(driver.waitFor(
            [&] {
                auto play = newMatch->playButton();
                return driver.matchmakerTop<LDTurnBasedInviteViewController>() == newMatch &&
                       newMatch->invitedFriends().size() == 2 && newMatch->invitedFriends()[1] == chosen && play &&
                       play->isEnabled();
            },
            60));
        driver.skip(0.5);
        TOUR_CHECK(driver.tapIn(driver.matchmaker()->view(), "Play"));
    } else {
        // The invitation comes as a turn event, and the game asks.
        TOUR_CHECK(driver.waitFor([&] { return game.turns()->invitationAlert() && driver.find("Accept"); }, 120));
        driver.skip(0.5);
        driver.snap(side + "invitation");
        TOUR_CHECK(driver.tap("Accept"));
    }
    TOUR_CHECK(driver.waitFor(
        [&] { return game.mode() == GameController::Mode::turns && !driver.matchmaker() && game.turns()->match(); },
        60));
    std::printf("playing %s\n", game.localDisc() == Disc::yellow ? "yellow" : "red");
    std::fflush(stdout);
    bool boardSeen = false;
    TOUR_CHECK(driver.playToTheEnd(GameController::Mode::turns, [&](int discs) {
        // Each side pictures the board once, after a move of its own: the other's turn, read-only.
        if (boardSeen || discs < 5)
            return;
        driver.waitFor([&] { return !game.turns()->isSending(); }, 30);
        if (!game.isLocalTurn() && !game.board().isOver()) {
            driver.snapBothWays(side + "board");
            boardSeen = true;
        }
    }));
    // The last move ends the match at the service; the other side hears of the end.
    TOUR_CHECK(driver.waitFor(
        [&] {
            return !game.turns()->isSending() && game.turns()->match() &&
                   game.turns()->match()->status() == LDTurnBasedMatchStatus::Ended;
        },
        60));
    driver.snapBothWays(side + "over");
    Disc winner = game.board().winner();
    std::printf("result: %s after %d discs\n",
                winner == Disc::yellow ? "yellow"
                : winner == Disc::red  ? "red"
                                       : "draw",
                game.board().discCount());
    std::fflush(stdout);

    // The list has the match under Finished; a new match starts from its +.
    TOUR_CHECK(driver.tap("Play by turns"));
    TOUR_CHECK(listShows(driver));
    if (!listSeen)
        driver.snapBothWays(side + "list");
    if (invite.empty()) {
        TOUR_CHECK(driver.tapIn(driver.matchmaker()->view(), "+"));
        TOUR_CHECK(newMatchShows(driver));
        driver.snapBothWays(side + "new-match");
    }
    driver.matchmaker()->dismissViewControllerAnimatedCompletion(false);
    TOUR_CHECK(driver.waitFor([&] { return !driver.matchmaker(); }, 10));
    return 0;
}

/// Whether the real-time matchmaker's second slot shows its player as `status`.
bool secondSlotIs(Driver& driver, LDInviteStatus status) {
    auto screen = driver.realTimeMatchmaker();
    return screen && screen->invitedFriends().size() == 2 &&
           screen->invitedFriends()[1]->inviteStatus() == static_cast<std::int32_t>(status);
}

// One side of a game online between two devices. The inviting side presents the real-time matchmaker,
// invites the friend named `invite` from its friend picker and presses Play once the friend is ready; the
// other side is asked by the game's alert, accepts and waits in the matchmaker made with the invitation.
// Both then switch the voice on and play to the end, each disc one message over the match. The pictures
// are named after the side.
int playOnline(Driver& driver, const std::string& invite) {
    GameController& game = driver.game();
    std::string side = invite.empty() ? "online-invited-" : "online-inviting-";
    TOUR_CHECK(driver.signIn());
    if (!invite.empty()) {
        TOUR_CHECK(driver.tap("Play online"));
        Ref<LDMatchmakerViewControllerPrivate> screen;
        TOUR_CHECK(driver.waitFor(
            [&] {
                screen = driver.realTimeMatchmaker();
                return screen && screen->friendPlayers() && screen->pushStatus() == 1 && screen->view()->window() &&
                       !screen->navigationScreen()->isBeingPresented();
            },
            60));
        driver.snapBothWays(side + "matchmaker");
        screen->showFriendPicker();
        Ref<LDFriendPickerViewController> picker;
        Ref<LDPlayer> chosen;
        TOUR_CHECK(driver.waitFor(
            [&] {
                picker = screen->friendPicker();
                if (!picker || screen->navigationScreen()->topViewController() != picker ||
                    !picker->friendListSection())
                    return false;
                for (const auto& player : picker->friendListSection()->friends())
                    if (player->alias() == invite)
                        chosen = player;
                return chosen != nullptr;
            },
            60));
        driver.skip(0.5);
        picker->didSelectPlayer(chosen);
        picker->gameInviteMessageViewControllerDidFinishWithMessage(nullptr, std::string("Four in a row, online?"));
        TOUR_CHECK(driver.waitFor(
            [&] {
                return screen->navigationScreen()->topViewController() == screen &&
                       secondSlotIs(driver, LDInviteStatus::invited);
            },
            60));
        driver.snapBothWays(side + "invited");
        TOUR_CHECK(driver.waitFor([&] { return secondSlotIs(driver, LDInviteStatus::ready); }, 120));
        TOUR_CHECK(driver.waitFor(
            [&] {
                auto play = screen->playButton();
                return play && play->isEnabled();
            },
            30));
        driver.snapBothWays(side + "ready");
        TOUR_CHECK(driver.tapIn(screen->navigationScreen()->view(), "Play"));
    } else {
        // The invitation is announced, and the game asks.
        TOUR_CHECK(driver.waitFor([&] { return game.online()->invitationAlert() && driver.find("Accept"); }, 120));
        driver.skip(0.5);
        driver.snap(side + "invitation");
        TOUR_CHECK(driver.tap("Accept"));
        // The inviter presses Play as soon as this side is ready, which may come before the picture.
        if (driver.waitFor(
                [&] {
                    auto screen = driver.realTimeMatchmaker();
                    return screen && screen->view()->window() && !screen->navigationScreen()->isBeingPresented() &&
                           screen->invitedFriends().size() == 2;
                },
                120))
            driver.snapBothWays(side + "matchmaker");
    }
    TOUR_CHECK(driver.waitFor(
        [&] { return game.mode() == GameController::Mode::online && !driver.realTimeMatchmaker(); }, 120));
    std::printf("playing %s\n", game.localDisc() == Disc::yellow ? "yellow" : "red");
    std::fflush(stdout);
    // The voice switch never holds the game up, with or without a microphone.
    TOUR_CHECK(driver.tap("Voice: off"));
    TOUR_CHECK(driver.find("Voice: on") || !game.online()->voiceNote().empty());
    bool boardSeen = false;
    TOUR_CHECK(driver.playToTheEnd(GameController::Mode::online, [&](int discs) {
        // Each side pictures the board once, on the other's turn.
        if (!boardSeen && discs >= 5 && !game.isLocalTurn() && !game.board().isOver()) {
            driver.snapBothWays(side + "board");
            boardSeen = true;
        }
    }));
    driver.snapBothWays(side + "over");
    Disc winner = game.board().winner();
    std::printf("result: %s after %d discs\n",
                winner == Disc::yellow ? "yellow"
                : winner == Disc::red  ? "red"
                                       : "draw",
                game.board().discCount());
    std::fflush(stdout);
    // The last disc has long arrived; the other side may leave first.
    driver.waitFor([] { return false; }, 1.5);
    game.showMenu();
    return 0;
}

// A device where nobody has signed in: the library asks with its own alert, and creating an account
// opens the service's set-up page in its own screen. Cancel there leaves the game signed out.
int tourTheSignIn(Driver& driver) {
    GameController& game = driver.game();
    game.start();
    TOUR_CHECK(driver.waitFor([&] { return driver.find("Create a new account") != nullptr; }, 60));
    driver.snap("sign-in-alert");
    TOUR_CHECK(driver.tap("Create a new account"));
    Ref<SysWebView> page;
    TOUR_CHECK(driver.waitFor(
        [&] {
            page = driver.accountPage();
            return page && !page->isLoading() && page->pagePicture() && !driver.find("Create a new account");
        },
        60));
    // The page is drawn by the browser a moment after it has loaded.
    Ref<SysImage> first = page->pagePicture();
    driver.waitFor([&] { return page->pagePicture() != first; }, 3);
    driver.snap("account-page");
    TOUR_CHECK(driver.tap("Cancel"));
    // Back at the alert, the player says no to signing in for now.
    TOUR_CHECK(driver.waitFor([&] { return driver.find("Create a new account") != nullptr; }, 30));
    driver.skip(0.5);
    TOUR_CHECK(driver.tap("Cancel"));
    // The library may say that it will not ask again for a while.
    TOUR_CHECK(driver.waitFor(
        [&] {
            if (driver.find("OK"))
                driver.tap("OK");
            return !game.isSigningIn();
        },
        60));
    TOUR_CHECK(!game.alias());
    driver.snap("signed-out");
    std::printf("offered signing in; left signed out\n");
    return 0;
}

int playTheComputer(Driver& driver) {
    TOUR_CHECK(driver.signIn());
    TOUR_CHECK(driver.tap("Play the computer"));
    TOUR_CHECK(driver.playToTheEnd(GameController::Mode::computer));
    Disc winner = driver.game().board().winner();
    std::printf("result: %s\n", winner == Disc::none ? "draw" : winner == driver.game().localDisc() ? "won" : "lost");
    TOUR_CHECK(driver.reportsAnswered());
    return 0;
}

int playNearby(Driver& driver, const std::string& invite) {
    GameController& game = driver.game();
    TOUR_CHECK(driver.signIn());
    TOUR_CHECK(driver.tap("Play nearby"));
    if (!invite.empty()) {
        TOUR_CHECK(driver.pickerShows(LDPeerPickerStatePeerChooser, 60));
        TOUR_CHECK(driver.waitFor([&] { return driver.find(invite) != nullptr; }, 60));
        TOUR_CHECK(driver.tap(invite));
    } else {
        TOUR_CHECK(driver.pickerShows(LDPeerPickerStateInvited, 60));
        TOUR_CHECK(driver.waitFor(
            [&] {
                auto accept = std::dynamic_pointer_cast<SysControl>(driver.find("Accept"));
                return accept && accept->isEnabled();
            },
            10));
        TOUR_CHECK(driver.tap("Accept"));
    }
    TOUR_CHECK(driver.waitFor([&] { return game.mode() == GameController::Mode::nearby; }, 30));
    std::printf("playing %s\n", game.localDisc() == Disc::yellow ? "yellow" : "red");
    std::fflush(stdout);
    TOUR_CHECK(driver.playToTheEnd(GameController::Mode::nearby));
    Disc winner = game.board().winner();
    std::printf("result: %s after %d discs\n",
                winner == Disc::yellow ? "yellow"
                : winner == Disc::red  ? "red"
                                       : "draw",
                game.board().discCount());
    std::fflush(stdout);
    TOUR_CHECK(driver.reportsAnswered());
    // The last move has long arrived; the other side may leave first.
    driver.waitFor([] { return false; }, 1.5);
    game.showMenu();
    return 0;
}

} // namespace

int run(Kind kind, bool tablet, const std::string& folder, const std::string& invite) {
    // Players nearby are looked for on this machine alone.
    LDSConnectivitySettings::setLoopbackOnly(true);
    LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusReady);
    double scale = tablet ? 1 : 2;
    Shell::setUpScreen(tablet, scale);
    DwSize screen = SysScreen::mainScreenBounds().size;
    if (!folder.empty())
        std::filesystem::create_directories(folder);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(screen.width * scale), int(screen.height * scale), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "fourinarow: no picture to draw into: %s\n", SDL_GetError());
        return 1;
    }
    int status = 1;
    {
        Shell shell(renderer, nullptr);
        Driver driver(shell, surface, folder, tablet ? "tablet" : "handset");
        switch (kind) {
        case Kind::screens:
            status = tourTheScreens(driver);
            break;
        case Kind::computer:
            status = playTheComputer(driver);
            break;
        case Kind::nearby:
            status = playNearby(driver, invite);
            break;
        case Kind::signIn:
            status = tourTheSignIn(driver);
            break;
        case Kind::turns:
            status = playByTurns(driver, invite);
            break;
        case Kind::online:
            status = playOnline(driver, invite);
            break;
        }
        shell.game().showMenu();
        driver.skip(0.5);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return status;
}

} // namespace fourinarow::Tour
