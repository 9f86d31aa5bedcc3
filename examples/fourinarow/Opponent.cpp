// The computer's search. Scores are from the view of the player to move: a win found sooner counts
// for more than one found later, so the computer takes a win at once and puts a loss off.

#include "Opponent.h"

#include <algorithm>
#include <limits>

namespace fourinarow {

namespace {

constexpr int WinScore = 1'000'000;
/// Centre columns first: they take part in the most lines, so good moves are tried early.
constexpr int Order[Board::columns] = {3, 2, 4, 1, 5, 0, 6};

/// How open four cells are: only lines that one side alone holds count, more discs counting far more.
int windowValue(int mine, int theirs) {
    if (mine && theirs)
        return 0;
    static constexpr int Weights[] = {0, 1, 8, 60, 0};
    return Weights[mine] - Weights[theirs];
}

int evaluate(const Board& board) {
    Disc me = board.toMove();
    int score = 0;
    const int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int column = 0; column < Board::columns; ++column)
        for (int row = 0; row < Board::rows; ++row)
            for (const auto& d : directions) {
                int endColumn = column + 3 * d[0], endRow = row + 3 * d[1];
                if (endColumn >= Board::columns || endRow < 0 || endRow >= Board::rows)
                    continue;
                int mine = 0, theirs = 0;
                for (int i = 0; i < 4; ++i) {
                    Disc disc = board.at(column + i * d[0], row + i * d[1]);
                    mine += disc == me;
                    theirs += disc == opponentOf(me);
                }
                score += windowValue(mine, theirs);
            }
    return score;
}

} // namespace

int Opponent::chooseColumn(const Board& board) const {
    if (board.isOver())
        return -1;
    Board trial = board;
    int best = -1, bestScore = std::numeric_limits<int>::min();
    for (int column : Order) {
        if (!trial.canDrop(column))
            continue;
        trial.drop(column);
        int score = -search(trial, _depth - 1, -WinScore * 2, WinScore * 2);
        trial.undo(column);
        if (score > bestScore) {
            bestScore = score;
            best = column;
        }
    }
    return best;
}

int Opponent::search(Board& board, int depth, int alpha, int beta) const {
    // The player who just moved may have won; from the view of the one to move that is a loss.
    if (board.winner() != Disc::none)
        return -(WinScore + depth);
    if (board.isFull())
        return 0;
    if (depth <= 0)
        return evaluate(board);
    for (int column : Order) {
        if (!board.canDrop(column))
            continue;
        board.drop(column);
        int score = -search(board, depth - 1, -beta, -alpha);
        board.undo(column);
        alpha = std::max(alpha, score);
        if (alpha >= beta)
            break;
    }
    return alpha;
}

} // namespace fourinarow
