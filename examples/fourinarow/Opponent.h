#pragma once

// The computer's player: a plain search a few moves deep, with nothing of the library in it.

#include "Board.h"

namespace fourinarow {

/// Looks `depth` discs ahead (alpha-beta over the moves, centre first) and picks the column with the
/// best outcome for the player to move, judging unfinished positions by the lines still open to each
/// side. The same board always gives the same column.
class Opponent {
public:
    explicit Opponent(int depth = 4)
        : _depth(depth) {}

    /// The column to play; -1 when the game is over.
    int chooseColumn(const Board& board) const;

private:
    int search(Board& board, int depth, int alpha, int beta) const;

    int _depth;
};

} // namespace fourinarow
