#pragma once

// The player's record with the service: signing in, scores on the three leaderboards and the
// achievements. Shows: `LDLocalPlayer`, `LDScore` and `LDAchievement`.

#include "Board.h"

#include "ludora/host/base/SysError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fourinarow {

/// The game's leaderboards and achievements, as its bundle's ludora-game.json names them.
namespace boards {
inline constexpr const char* wins = "wins";         ///< games won against the computer
inline constexpr const char* quickest = "quickest"; ///< fewest discs of a win (the lower the better)
inline constexpr const char* streak = "streak";     ///< most wins in a row
} // namespace boards
namespace achievements {
inline constexpr const char* firstGame = "first-game";
inline constexpr const char* firstWin = "first-win";
inline constexpr const char* fiveWins = "five-wins";   ///< reported in steps of 20 percent
inline constexpr const char* nearby = "neighbours";    ///< a game against a nearby player
inline constexpr const char* fullHouse = "full-house"; ///< hidden: a draw
inline constexpr const char* lightning = "lightning";  ///< hidden: a win with seven discs or fewer
} // namespace achievements

/// Keeps the counts that the scores come from (wins, the streak) in the game's own preferences, and
/// tells the service after each game. Failures are only logged: the game goes on offline.
class Progress {
public:
    /// Signs in silently with the account the device holds; `done` gets the player's alias, or none.
    void signIn(std::function<void(std::optional<std::string> alias)> done);
    bool isSignedIn() const;

    /// A game against the computer has ended; `winner` is none for a draw.
    void computerGameEnded(Disc winner, Disc human, int humanDiscs);
    /// A game against a nearby player has ended.
    void nearbyGameEnded(Disc winner, Disc mine);

    /// Reports sent that the service has not answered yet, and those it refused.
    int pendingReports() const { return _reports->pending; }
    int failedReports() const { return _reports->failed; }

private:
    void reportScore(const char* board, std::int64_t value);
    void reportAchievement(const char* identifier, double percent);
    std::int64_t count(const char* key) const;
    void setCount(const char* key, std::int64_t value);
    /// Kept apart, so that an answer that comes after the game has gone finds it still there.
    struct Reports {
        int pending = 0;
        int failed = 0;
        void answered(const std::string& what, const ludora::Ref<ludora::SysError>& error);
    };
    std::shared_ptr<Reports> _reports = std::make_shared<Reports>();
};

} // namespace fourinarow
