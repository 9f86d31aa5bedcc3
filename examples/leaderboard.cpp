// Signs in, reports a score on the "classic" board and prints its top ten.
//   leaderboard [SCORE]           signs in with the account the device holds
//   leaderboard SCORE ACCOUNT     signs in with ACCOUNT, its password read on standard input
// The game is described by bundle/ludora-game.json beside the program; the
// device's daemon and the service start by themselves.

#include "ludora/host/base/SysQueue.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLocalPlayer.h"

#include <cstdio>
#include <iostream>

using namespace ludora;

int main(int argc, char** argv) {
    bool done = false, failed = false;
    auto finish = [&](const Ref<SysError>& error) {
        if (error)
            std::fprintf(stderr, "%s\n", error->description().c_str());
        done = true;
        failed = bool(error);
    };
    auto printBoard = [&] {
        auto board = make<LDLeaderboard>();
        board->setCategory("classic");
        board->loadScoresWithCompletionHandler([&, board](const auto& scores, const Ref<SysError>& error) {
            std::vector<std::string> ids;
            for (const auto& score : scores.value_or(std::vector<Ref<LDScore>>{}))
                ids.push_back(score->playerID().value_or(""));
            if (error || ids.empty())
                return finish(error);
            LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(ids, [&, board](const auto& players, auto) {
                std::printf("%s (%u players)\n", board->title().value_or("").c_str(), board->maxRange());
                for (std::size_t i = 0; i < board->scores()->size(); ++i)
                    std::printf("%3d  %-20s %s\n", (*board->scores())[i]->rank(),
                                players ? (*players)[i]->alias().value_or("?").c_str() : "?",
                                (*board->scores())[i]->formattedValue().value_or("").c_str());
                finish(nullptr);
            });
        });
    };
    auto report = [&](const Ref<SysError>& error) {
        if (error)
            return finish(error);
        auto score = make<LDScore>("classic");
        score->setValue(argc > 1 ? std::atoll(argv[1]) : 100);
        score->reportScoreWithCompletionHandler(
            [&](const Ref<SysError>& error) { error ? finish(error) : printBoard(); });
    };
    auto player = LDLocalPlayer::localPlayer();
    std::string password;
    if (argc > 2 && std::getline(std::cin, password))
        player->authenticateExistingAccountPasswordCompletionHandler(argv[2], password, report);
    else
        player->authenticateWithCompletionHandler(report);
    // The game owns the loop: here the main queue runs until everything has answered.
    SysMainQueue::runUntil([&] { return done; }, std::chrono::seconds(30));
    return done && !failed ? 0 : 1;
}
