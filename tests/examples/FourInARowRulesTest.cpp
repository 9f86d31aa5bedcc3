// The sample game's rules, the computer's search and the move messages between two devices.

#include "fourinarow/Board.h"
#include "fourinarow/Nearby.h"
#include "fourinarow/Opponent.h"

#include <gtest/gtest.h>

using namespace fourinarow;

namespace {

/// Plays the columns in turn, yellow first.
Board played(const std::vector<int>& columns) {
    Board board;
    for (int column : columns)
        EXPECT_TRUE(board.drop(column)) << "column " << column;
    return board;
}

} // namespace

TEST(FourInARowBoard, FourInALineWinInEveryDirectionAndNotAcrossAnEdge) {
    struct Case {
        const char* name;
        std::vector<int> moves;
        Disc winner;
    };
    const Case cases[] = {
        {"across", {0, 0, 1, 1, 2, 2, 3}, Disc::yellow},
        {"up", {6, 5, 6, 5, 6, 5, 6}, Disc::yellow},
        {"rising", {0, 1, 1, 2, 2, 3, 2, 3, 3, 6, 3}, Disc::yellow},
        {"falling", {6, 5, 5, 4, 4, 3, 4, 3, 3, 0, 3}, Disc::yellow},
        {"red across", {0, 1, 0, 2, 0, 3, 6, 4}, Disc::red},
        // Three at the right end and one at the left of the row above are no line.
        {"three and a wrap", {4, 4, 5, 5, 6, 6, 0, 0}, Disc::none},
    };
    for (const Case& c : cases) {
        Board board = played(c.moves);
        EXPECT_EQ(board.winner(), c.winner) << c.name;
        EXPECT_EQ(board.winningLine().size() >= 4, c.winner != Disc::none) << c.name;
    }
}

TEST(FourInARowBoard, RefusesFullColumnsUnknownColumnsAndMovesAfterTheEnd) {
    Board board = played({2, 2, 2, 2, 2, 2});
    EXPECT_FALSE(board.drop(2));
    EXPECT_FALSE(board.drop(-1));
    EXPECT_FALSE(board.drop(7));
    EXPECT_EQ(board.discCount(), 6);

    Board won = played({0, 1, 0, 1, 0, 1, 0});
    ASSERT_TRUE(won.isOver());
    EXPECT_FALSE(won.drop(3));
    // Taking the winning disc back reopens the game.
    won.undo(0);
    EXPECT_EQ(won.winner(), Disc::none);
    EXPECT_TRUE(won.winningLine().empty());
    EXPECT_EQ(won.toMove(), Disc::yellow);
}

TEST(FourInARowBoard, AFullBoardWithoutALineIsADraw) {
    Board board = played({4, 3, 6, 0, 1, 4, 5, 5, 1, 1, 5, 0, 1, 6, 0, 1, 5, 5, 1, 0, 4,
                          6, 3, 2, 6, 6, 0, 4, 6, 5, 2, 0, 4, 2, 4, 2, 2, 2, 3, 3, 3, 3});
    EXPECT_TRUE(board.isFull());
    EXPECT_EQ(board.winner(), Disc::none);
    EXPECT_TRUE(board.isOver());
}

TEST(FourInARowOpponent, TakesAWinAtOnceAndBlocksTheOthersWin) {
    Opponent computer(4);
    // Yellow to move with three across: yellow completes the line.
    EXPECT_EQ(computer.chooseColumn(played({0, 0, 1, 1, 2, 2})), 3);
    // Red to move, yellow threatening three up column 6: red blocks there.
    EXPECT_EQ(computer.chooseColumn(played({6, 0, 6, 1, 6})), 6);
    EXPECT_EQ(computer.chooseColumn(played({0, 1, 0, 1, 0, 1, 0})), -1);
}

TEST(FourInARowNearby, OnlyAWellFormedMoveIsTakenFromTheOtherSide) {
    for (int column = 0; column < Board::columns; ++column)
        EXPECT_EQ(Nearby::columnOfMessage(Nearby::moveMessage(column)), column);
    for (std::string_view bad : {"move 7", "move -1", "move 12", "move", "move  3", "MOVE 3", "", "move 3\n"})
        EXPECT_EQ(Nearby::columnOfMessage(bad), std::nullopt) << bad;
}
