#pragma once

// The guide's code, and the game that it belongs to: the few functions of the game's own that the guide's lines
// call, which here only write down what they were told, so that the tests can wait for them and look.

#include "ludora/Ludora.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace guide {

using namespace ludora;

/// What the game's own functions were told, in the order they were told.
struct Told {
    bool signedIn = false;
    bool signInFailed = false;
    int scoresReported = 0;
    int achievementsReported = 0;
    std::vector<std::string> boardLines;
    bool boardShown = false;
    int turnsSent = 0;
    bool pictureShown = false;
    bool pictureShownOnMain = false;
    int framesDrawn = 0;
    int nearbyEnded = 0;
    std::vector<Ref<SysError>> errors;
};
Told& told();

void startPlaying();
void playOffline();
void showError(const Ref<SysError>& error);
void scoreSaved();
void achievementSaved();
void showBoardLine(int rank, const std::string& player, const std::string& score);
void boardShown();
void turnSent(const Ref<LDTurnBasedMatch>& match);
void showMatch(const Ref<LDTurnBasedMatch>& match);
void applyMove(const SysData& data, const std::string& playerID);
void startMatch(const Ref<LDMatch>& match);
void playNearby(const Ref<LDSession>& session, const std::string& peerID);
void endNearbyGame();
std::string renderBoardPicture(const std::vector<int>& moves);
void showPicture(const std::string& picture);
void handleGameEvent(const SDL_Event& event);
void drawGame(SDL_Renderer* renderer);

// The guide's code (GuideCode.cpp).
class MatchPlay;
class TurnEvents;
class NearbyGame;
void gameLoop(SDL_Renderer* renderer, SDL_Window* window);
void describeInCode();
void signIn();
void reportProgress();
void readBoard();
void showLeaderboardScreen(const Ref<SysViewController>& menu);
void findRealTimeMatch(const std::shared_ptr<MatchPlay>& play);
std::shared_ptr<MatchPlay> makeMatchPlay();
void sendMove(const Ref<LDMatch>& match, int column);
std::shared_ptr<TurnEvents> listenForTurns();
void takeTurn(const Ref<LDTurnBasedMatch>& match, const SysData& allMovesSoFar);
void findTurnBasedMatch();
/// A nearby game whose picker is up.
Ref<NearbyGame> pickNearby();
void renderElsewhere(std::vector<int> moves);

} // namespace guide
