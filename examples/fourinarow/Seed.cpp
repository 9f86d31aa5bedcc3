// Not part of the tutorial: gives the made-up players of scripts/run their records, so that the
// screens have something to show. Each runs on a device of its own, with its password on standard
// input:
//   fourinarow --seed ACCOUNT WINS QUICKEST STREAK [ALIAS...]   signs in, reports the three scores
//                                                              and asks the ALIASes to be friends
//   fourinarow --accept-friends ACCOUNT                         signs in and accepts every request

#include "Seed.h"

#include "Progress.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDScore.h"

#include <cstdio>
#include <iostream>

using namespace ludora;

namespace fourinarow::Seed {

namespace {

/// Starts `work`, hands it the function that ends it, and runs the main queue until then.
bool await(const std::function<void(std::function<void(const Ref<SysError>&)>)>& work) {
    bool done = false, ok = false;
    work([&](const Ref<SysError>& error) {
        if (error)
            std::fprintf(stderr, "fourinarow: %s\n", error->description().c_str());
        ok = !error;
        done = true;
    });
    SysMainQueue::runUntil([&] { return done; }, std::chrono::seconds(60));
    return ok;
}

bool signIn(const std::string& account) {
    std::string password;
    if (!std::getline(std::cin, password) || password.empty()) {
        std::fprintf(stderr, "fourinarow: the password comes on standard input\n");
        return false;
    }
    return await([&](auto done) {
        LDLocalPlayer::localPlayer()->authenticateExistingAccountPasswordCompletionHandler(account, password, done);
    });
}

} // namespace

int player(const std::string& account, const std::vector<std::int64_t>& scores,
           const std::vector<std::string>& friends) {
    if (!signIn(account) || scores.size() != 3)
        return 1;
    bool ok = true;
    const char* names[] = {boards::wins, boards::quickest, boards::streak};
    for (std::size_t i = 0; i < 3; ++i) {
        auto score = make<LDScore>(names[i]);
        score->setValue(scores[i]);
        ok = await([&](auto done) { score->reportScoreWithCompletionHandler(done); }) && ok;
    }
    for (const char* identifier : {achievements::firstGame, achievements::firstWin}) {
        auto achievement = make<LDAchievement>(identifier);
        achievement->setPercentComplete(100);
        ok = await([&](auto done) { achievement->reportAchievementWithCompletionHandler(done); }) && ok;
    }
    if (!friends.empty())
        ok = await([&](auto done) {
                 LDLocalPlayer::localPlayer()->sendFriendRequestToAliasesBlock(
                     "Fancy a game?", friends, [done](const SysValue&, const Ref<SysError>& error) { done(error); });
             }) &&
             ok;
    return ok ? 0 : 1;
}

int acceptFriends(const std::string& account) {
    if (!signIn(account))
        return 1;
    std::vector<std::string> senders;
    bool ok = await([&](auto done) {
        LDLocalPlayer::localPlayer()->loadFriendRequests([&, done](const auto& requests, const Ref<SysError>& error) {
            for (const auto& request : requests.value_or(std::vector<Ref<LDFriendRequest>>{}))
                if (request->playerID())
                    senders.push_back(*request->playerID());
            done(error);
        });
    });
    if (!ok || senders.empty())
        return ok ? 0 : 1;
    std::vector<Ref<LDPlayer>> players;
    ok = await([&](auto done) {
        LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(
            senders, [&, done](const auto& loaded, const Ref<SysError>& error) {
                if (loaded)
                    players = *loaded;
                done(error);
            });
    });
    for (const auto& sender : players)
        ok = await([&](auto done) { sender->acceptFriendRequestForHandleWithCompletionHandler(std::nullopt, done); }) &&
             ok;
    std::printf("%zu friends accepted\n", players.size());
    return ok ? 0 : 1;
}

} // namespace fourinarow::Seed
