// Reporting to the service. A score or an achievement is a small object made on the spot and sent;
// the library queues it while the device is offline and sends it when the service can be reached.

#include "Progress.h"

#include "ludora/host/base/SysPreferences.h"
// The game's one include of the library. It also puts the library's own screens in place, so a
// device with nobody signed in gets the sign-in alerts, and a sign-in its welcome banner.
#include "ludora/Ludora.h"

#include <cstdio>

using namespace ludora;

namespace fourinarow {

namespace {

/// The game's own preferences domain, in the device folder.
constexpr const char* Domain = "org.example.fourinarow";

} // namespace

void Progress::signIn(std::function<void(std::optional<std::string>)> done) {
    auto player = LDLocalPlayer::localPlayer();
    player->authenticateWithCompletionHandler([player, done = std::move(done)](const Ref<SysError>& error) {
        if (error)
            std::fprintf(stderr, "fourinarow: not signed in: %s\n", error->description().c_str());
        done(error ? std::nullopt : player->alias());
    });
}

bool Progress::isSignedIn() const {
    return LDLocalPlayer::localPlayer()->isAuthenticated();
}

void Progress::computerGameEnded(Disc winner, Disc human, int humanDiscs) {
    reportAchievement(achievements::firstGame, 100);
    if (winner == Disc::none) {
        reportAchievement(achievements::fullHouse, 100);
        return;
    }
    if (winner != human) {
        setCount("streak", 0);
        return;
    }
    std::int64_t wins = count("wins") + 1, streak = count("streak") + 1;
    setCount("wins", wins);
    setCount("streak", streak);
    reportScore(boards::wins, wins);
    reportScore(boards::quickest, humanDiscs);
    reportScore(boards::streak, streak);
    reportAchievement(achievements::firstWin, 100);
    reportAchievement(achievements::fiveWins, std::min<std::int64_t>(wins, 5) * 20.0);
    if (humanDiscs <= 7)
        reportAchievement(achievements::lightning, 100);
}

void Progress::nearbyGameEnded(Disc winner, Disc mine) {
    reportAchievement(achievements::firstGame, 100);
    reportAchievement(achievements::nearby, 100);
    if (winner == Disc::none)
        reportAchievement(achievements::fullHouse, 100);
}

void Progress::reportScore(const char* board, std::int64_t value) {
    auto score = make<LDScore>(board);
    score->setValue(value);
    std::string what = std::string("score ") + board + " " + std::to_string(value);
    ++_reports->pending;
    score->reportScoreWithCompletionHandler(
        [reports = _reports, what](const Ref<SysError>& error) { reports->answered(what, error); });
}

void Progress::reportAchievement(const char* identifier, double percent) {
    auto achievement = make<LDAchievement>(identifier);
    achievement->setPercentComplete(percent);
    std::string what = std::string("achievement ") + identifier;
    ++_reports->pending;
    achievement->reportAchievementWithCompletionHandler(
        [reports = _reports, what](const Ref<SysError>& error) { reports->answered(what, error); });
}

void Progress::Reports::answered(const std::string& what, const Ref<SysError>& error) {
    --pending;
    if (error) {
        ++failed;
        std::fprintf(stderr, "fourinarow: %s not reported: %s\n", what.c_str(), error->description().c_str());
    } else {
        std::printf("reported %s\n", what.c_str());
        std::fflush(stdout);
    }
}

std::int64_t Progress::count(const char* key) const {
    auto value = SysPreferences::copyValue(key, Domain);
    return value ? value->int64Value() : 0;
}

void Progress::setCount(const char* key, std::int64_t value) {
    SysPreferences::setValue(key, SysValue(value), Domain);
}

} // namespace fourinarow
