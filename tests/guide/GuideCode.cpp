// The guide's code, each block between its markers exactly as the guide shows it (GuideTextTest holds the two
// together). The blocks are the game's; the scenes in GuideSceneTest run them.

#include "GuideCode.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/sdl/SysSDLAdapter.h"

#include <cstdio>

namespace guide {

void gameLoop(SDL_Renderer* renderer, SDL_Window* window) {
    // guide-begin: loop
    SysSDLAdapter screens(renderer, window);
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                running = false;
            else if (!screens.handleEvent(event))
                handleGameEvent(event); // not the library's: a tap on the game's own picture
        }
        drawGame(renderer);
        screens.drawFrame(); // runs the main queue, then lays the library's screens over the game
        SDL_RenderPresent(renderer);
    }
    // guide-end
}

void describeInCode() {
    // guide-begin: describe
    auto bundle = SysBundle::mainBundle();
    bundle->setInfoDictionaryValue(SysBundleIdentifierKey, "org.example.tiles");
    bundle->setInfoDictionaryValue(SysBundleVersionKey, "1.0");
    // guide-end
}

void signIn() {
    // guide-begin: sign-in
    auto player = LDLocalPlayer::localPlayer();
    player->authenticateWithCompletionHandler([player](const Ref<SysError>& error) {
        if (error)
            return playOffline(); // no service, or the player said no: the game goes on without it
        std::printf("Hello, %s\n", player->alias().value_or("").c_str());
        startPlaying();
    });
    // guide-end
}

void reportProgress() {
    // guide-begin: scores
    auto score = make<LDScore>("classic");
    score->setValue(1250);
    score->reportScoreWithCompletionHandler([](const Ref<SysError>& error) {
        if (error)
            return showError(error); // kept by nothing: report it again later
        scoreSaved();
    });

    auto achievement = make<LDAchievement>("first-win");
    achievement->setPercentComplete(100);
    achievement->setShowsCompletionBanner(true); // the library's banner, once the service has it
    achievement->reportAchievementWithCompletionHandler([](const Ref<SysError>& error) {
        if (error)
            return showError(error);
        achievementSaved();
    });
    // guide-end
}

void readBoard() {
    // guide-begin: board
    auto board = make<LDLeaderboard>();
    board->setCategory("classic");
    board->setRange({1, 10}); // ranks 1 to 10
    board->loadScoresWithCompletionHandler([board](const auto& scores, const Ref<SysError>& error) {
        if (error)
            return showError(error);
        for (const Ref<LDScore>& score : scores.value_or(std::vector<Ref<LDScore>>{}))
            showBoardLine(score->rank(), score->playerID().value_or(""), score->formattedValue().value_or(""));
        boardShown();
    });
    // guide-end
}

void showLeaderboardScreen(const Ref<SysViewController>& menu) {
    // guide-begin: screens
    auto screen = make<LDLeaderboardViewController>();
    screen->setCategory("classic");
    menu->presentViewControllerAnimatedCompletion(screen, true);
    // guide-end
}

// guide-begin: realtime-delegate
class MatchPlay : public LDMatchDelegate {
public:
    // Both are called on the match's own thread: the game's state is touched on the main queue only.
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>& match, const SysData& data,
                                       const std::string& playerID) override {
        SysQueue::main()->async([data, playerID] { applyMove(data, playerID); });
    }
    void matchPlayerDidChangeState(const Ref<LDMatch>& match, const std::string& playerID,
                                   LDMatchPlayerState state) override {
        if (state == LDMatchPlayerStateConnected && match->expectedPlayerCount() == 0)
            SysQueue::main()->async([match] { startMatch(match); });
    }
};
// guide-end

void findRealTimeMatch(const std::shared_ptr<MatchPlay>& play) {
    // guide-begin: realtime-find
    auto request = make<LDMatchRequest>();
    request->setMinPlayers(2);
    request->setMaxPlayers(2);
    LDMatchmaker::sharedMatchmaker()->findMatchForRequestWithCompletionHandler(
        request, [play](const Ref<LDMatch>& match, const Ref<SysError>& error) {
            if (error)
                return showError(error); // error 2: cancelled by LDMatchmaker::cancel()
            match->setDelegate(play);    // held weakly: the game keeps `play`
        });
    // guide-end
}

void sendMove(const Ref<LDMatch>& match, int column) {
    // guide-begin: realtime-send
    Ref<SysError> error;
    SysData move = SysData::fromString(std::to_string(column));
    bool sent = match->sendDataToAllPlayersWithDataMode(move, LDMatchDataModeReliable, &error);
    if (!sent && error) // false with no error: nobody has connected yet
        showError(error);
    // guide-end
}

// guide-begin: turns-events
class TurnEvents : public LDTurnBasedEventHandlerDelegate {
public:
    void handleTurnEventForMatch(const Ref<LDTurnBasedMatch>& match) override { showMatch(match); }
    void handleMatchEnded(const Ref<LDTurnBasedMatch>& match) override { showMatch(match); }
};
// guide-end

std::shared_ptr<TurnEvents> listenForTurns() {
    // guide-begin: turns-listen
    auto events = std::make_shared<TurnEvents>(); // kept by the game: the handler holds it weakly
    LDTurnBasedEventHandler::sharedTurnBasedEventHandler()->setDelegate(events);
    // guide-end
    return events;
}

// guide-begin: turns-take
void takeTurn(const Ref<LDTurnBasedMatch>& match, const SysData& allMovesSoFar) {
    Ref<LDTurnBasedParticipant> next;
    for (const auto& participant : match->participants())
        if (participant != match->localPlayerParticipant())
            next = participant;
    match->endTurnWithNextParticipantMatchDataCompletionHandler(
        next, allMovesSoFar, [match](const Ref<SysError>& error) {
            if (error)
                return showError(error); // the turn did not go through: load the match and show it again
            turnSent(match);
        });
}
// guide-end

void findTurnBasedMatch() {
    // guide-begin: turns-find
    auto request = make<LDMatchRequest>();
    request->setMinPlayers(2);
    request->setMaxPlayers(2);
    LDTurnBasedMatch::findMatchForRequestWithCompletionHandler(
        request, [](const Ref<LDTurnBasedMatch>& match, const Ref<SysError>& error) {
            if (error)
                return showError(error);
            if (match->currentParticipant() == match->localPlayerParticipant())
                takeTurn(match, SysData::fromString("3"));
        });
    // guide-end
}

// guide-begin: nearby
class NearbyGame : public SysObject, public LDPeerPickerControllerDelegate, public LDSessionDelegate {
public:
    void pick() {
        _picker = make<LDPeerPickerController>();
        _picker->setDelegate(self<NearbyGame>());
        _picker->show();
    }
    // The picker asks for the session to find peers with; it names only this game's players.
    Ref<LDSession> peerPickerControllerSessionForConnectionType(const Ref<LDPeerPickerController>& picker,
                                                                LDPeerPickerConnectionType type) override {
        return make<LDSession>(std::nullopt, std::nullopt, LDSessionModePeer);
    }
    void peerPickerControllerDidConnectPeerToSession(const Ref<LDPeerPickerController>& picker,
                                                     const std::string& peerID,
                                                     const Ref<LDSession>& session) override {
        picker->dismiss();
        session->setDelegate(self<NearbyGame>());
        playNearby(session, peerID);
    }
    void peerPickerControllerDidCancel(const Ref<LDPeerPickerController>& picker) override {
        _picker = nullptr;
        endNearbyGame();
    }
    // A nearby session calls back on the main queue.
    void sessionPeerDidChangeState(const Ref<LDSession>& session, const std::string& peerID,
                                   LDPeerConnectionState state) override {
        if (state == LDPeerStateDisconnected)
            endNearbyGame();
    }

private:
    Ref<LDPeerPickerController> _picker;
};
// guide-end

std::shared_ptr<MatchPlay> makeMatchPlay() {
    return std::make_shared<MatchPlay>();
}

Ref<NearbyGame> pickNearby() {
    auto game = make<NearbyGame>();
    game->pick();
    return game;
}

void renderElsewhere(std::vector<int> moves) {
    // guide-begin: threads
    SysQueue::global()->async([moves] {
        std::string picture = renderBoardPicture(moves); // on a thread of the pool
        SysQueue::main()->async([picture] { showPicture(picture); });
    });
    // guide-end
}

} // namespace guide
