#pragma once

// What a game by turns keeps at the service between turns: the columns played so far, in order. The
// other player's device wrote these bytes, so they are read with care: anything that the rules could
// not have produced is refused with a sentence for the player, and nothing of it reaches the board.

#include "Board.h"

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fourinarow {

namespace MatchData {

/// The bytes: the mark "4R", the version, the count of moves, then one byte per move (its column).
/// The messages of a game online (OnlineMessage.h) begin with the same mark and version.
inline constexpr std::uint8_t mark[] = {'4', 'R'};
inline constexpr std::uint8_t currentVersion = 1;

ludora::SysData encode(const std::vector<int>& columns);

/// The moves of a match's data and the board they make. A match that nobody has moved in yet has no
/// data (or empty data): no moves.
struct Moves {
    std::vector<int> columns;
    Board board;
    /// Why the data could not be read; empty when it was.
    std::string problem;

    bool ok() const { return problem.empty(); }
    std::optional<int> lastColumn() const {
        return columns.empty() ? std::nullopt : std::optional<int>(columns.back());
    }
};

Moves decode(const std::optional<ludora::SysData>& data);

} // namespace MatchData

} // namespace fourinarow
