// The sample game's rules, the computer's search, the move messages between two devices nearby and
// online, the match data of a game by turns and where things stand on the screen.

#include "fourinarow/Board.h"
#include "fourinarow/Layout.h"
#include "fourinarow/MatchData.h"
#include "fourinarow/Nearby.h"
#include "fourinarow/OnlineMessage.h"
#include "fourinarow/Opponent.h"

#include <gtest/gtest.h>

using namespace fourinarow;

namespace {

/// Plays the columns in turn, yellow first.
Board played(const std::vector<int>& columns) {
    // Discs at even positions of the list are yellow and those at odd positions red. Each drop
    // must be accepted, so a mistyped sequence is reported with its column and not mistaken for a
    // fault in the rule under test.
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
    // The rising row, traced as column and row from zero: yellow lands on 0,0, then 1,1, then 2,1
    // and 2,2, then 3,2 and 3,3. The diagonal 0,0 to 3,3 closes with the last move, and red's
    // discs serve as the steps beneath it.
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
        // A line can be longer than four when one disc joins two shorter runs, hence at least
        // four. Without a winner it must stay shorter than that.
        EXPECT_EQ(board.winningLine().size() >= 4, c.winner != Disc::none) << c.name;
    }
}

TEST(FourInARowBoard, RefusesFullColumnsUnknownColumnsAndMovesAfterTheEnd) {
    // Six discs fill column 2, and since the colours alternate no line arises, so the refusal
    // comes from the full column and not from a finished game.
    Board board = played({2, 2, 2, 2, 2, 2});
    EXPECT_FALSE(board.drop(2));
    EXPECT_FALSE(board.drop(-1));
    EXPECT_FALSE(board.drop(7));
    // Refused drops must leave the board as it was.
    EXPECT_EQ(board.discCount(), 6);

    // Yellow's fourth disc in column 0 is the seventh move. Column 3 is still empty, so the
    // refusal after it is due to the win alone.
    Board won = played({0, 1, 0, 1, 0, 1, 0});
    ASSERT_TRUE(won.isOver());
    EXPECT_FALSE(won.drop(3));
    // Taking the winning disc back reopens the game.
    won.undo(0);
    EXPECT_EQ(won.winner(), Disc::none);
    EXPECT_TRUE(won.winningLine().empty());
    // Undo hands the turn back too: the six discs left mean that yellow moves next.
    EXPECT_EQ(won.toMove(), Disc::yellow);
}

TEST(FourInARowBoard, AFullBoardWithoutALineIsADraw) {
    // The list has 42 moves, six for each of the seven columns. As drops after a win are refused,
    // it also shows that no line appears on the way.
    Board board = played({4, 3, 6, 0, 1, 4, 5, 5, 1, 1, 5, 0, 1, 6, 0, 1, 5, 5, 1, 0, 4,
                          6, 3, 2, 6, 6, 0, 4, 6, 5, 2, 0, 4, 2, 4, 2, 2, 2, 3, 3, 3, 3});
    EXPECT_TRUE(board.isFull());
    EXPECT_EQ(board.winner(), Disc::none);
    EXPECT_TRUE(board.isOver());
}

TEST(FourInARowOpponent, TakesAWinAtOnceAndBlocksTheOthersWin) {
    // The side to move is read from the board itself: six discs mean yellow, five mean red.
    Opponent computer(4);
    // Yellow to move with three across: yellow completes the line.
    EXPECT_EQ(computer.chooseColumn(played({0, 0, 1, 1, 2, 2})), 3);
    // Red to move, yellow threatening three up column 6: red blocks there.
    EXPECT_EQ(computer.chooseColumn(played({6, 0, 6, 1, 6})), 6);
    // The game is already won, so there is no column to choose. Callers must check for -1 before
    // dropping.
    EXPECT_EQ(computer.chooseColumn(played({0, 1, 0, 1, 0, 1, 0})), -1);
}

// Columns run from 0 to 6 and the text must match exactly: a second space, capitals or a trailing
// line break are enough for refusal, and the result is then empty.
TEST(FourInARowNearby, OnlyAWellFormedMoveIsTakenFromTheOtherSide) {
    for (int column = 0; column < Board::columns; ++column)
        EXPECT_EQ(Nearby::columnOfMessage(Nearby::moveMessage(column)), column);
    for (std::string_view bad : {"move 7", "move -1", "move 12", "move", "move  3", "MOVE 3", "", "move 3\n"})
        EXPECT_EQ(Nearby::columnOfMessage(bad), std::nullopt) << bad;
}

TEST(FourInARowMatchData, TheMovesComeBackWithTheBoardTheyMake) {
    std::vector<int> columns{0, 1, 0, 1, 0, 1, 0};
    // Only the columns are encoded. The board and its winner come from playing them again, so they
    // cannot disagree with the moves.
    MatchData::Moves moves = MatchData::decode(MatchData::encode(columns));
    ASSERT_TRUE(moves.ok()) << moves.problem;
    EXPECT_EQ(moves.columns, columns);
    EXPECT_EQ(moves.board.winner(), Disc::yellow);
    EXPECT_EQ(moves.lastColumn(), 0);
    // A match nobody has moved in yet has no data, or empty data.
    for (const std::optional<ludora::SysData>& none : {std::optional<ludora::SysData>(), {ludora::SysData()}}) {
        MatchData::Moves fresh = MatchData::decode(none);
        EXPECT_TRUE(fresh.ok());
        EXPECT_EQ(fresh.board.discCount(), 0);
        // There is no last column on a fresh board, so callers must test the result before using
        // it.
        EXPECT_EQ(fresh.lastColumn(), std::nullopt);
    }
}

TEST(FourInARowMatchData, DataThatTheRulesCouldNotHaveMadeIsRefusedWithAReason) {
    using Bytes = std::vector<std::uint8_t>;
    // The bytes are the two marks '4' and 'R', a version, the number of moves and then one column
    // per move.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* problem;
    };
    // 43 is one more than the 42 cells. The padding makes the length agree with the count, so the
    // data is not refused for being cut short. The zeros would also overfill column 0 at move 7,
    // but the expected reason shows that the count is judged first.
    Bytes fortyThree{'4', 'R', 1, 43};
    fortyThree.resize(4 + 43, 0);
    // Moves are numbered from 1 in the reasons: in 3, 7 the second column is off the board, so the
    // text says "Move 2 ". The closing space keeps "Move 1 " from matching a number such as 12.
    const Case cases[] = {
        {"shorter than its header", {'4', 'R', 1}, "cut short"},
        {"another game's data", {'C', 'H', 1, 0}, "not a game of four in a row"},
        {"a newer version", {'4', 'R', 2, 1, 3}, "newer version"},
        {"version 0", {'4', 'R', 0, 1, 3}, "form the game does not know"},
        {"fewer moves than it counts", {'4', 'R', 1, 3, 0, 1}, "cut short"},
        {"bytes after the last move", {'4', 'R', 1, 1, 3, 3}, "goes on after its last move"},
        {"more moves than cells", fortyThree, "more moves than the board has cells"},
        {"a column off the board", {'4', 'R', 1, 2, 3, 7}, "Move 2 "},
        {"a column far off the board", {'4', 'R', 1, 1, 255}, "Move 1 "},
        {"a seventh disc in a column", {'4', 'R', 1, 7, 2, 2, 2, 2, 2, 2, 2}, "Move 7 "},
        {"a move after the win", {'4', 'R', 1, 8, 0, 1, 0, 1, 0, 1, 0, 5}, "Move 8 "},
    };
    for (const Case& c : cases) {
        MatchData::Moves moves = MatchData::decode(ludora::SysData(c.bytes));
        EXPECT_FALSE(moves.ok()) << c.name;
        // Only a part of the reason is compared, which leaves the rest of the sentence free to
        // change.
        EXPECT_NE(moves.problem.find(c.problem), std::string::npos) << c.name << ": " << moves.problem;
        // Nothing of refused data reaches the board.
        EXPECT_EQ(moves.board.discCount(), 0) << c.name;
        EXPECT_TRUE(moves.columns.empty()) << c.name;
    }
}

TEST(FourInARowOnline, MessagesComeBackAsTheyWereSent) {
    OnlineMessage::Message hello = OnlineMessage::decode(OnlineMessage::hello(201));
    ASSERT_TRUE(hello.ok()) << hello.problem;
    EXPECT_EQ(hello.kind, OnlineMessage::Kind::hello);
    // The same field carries the toss in a hello and the column in a move, so the kind must be
    // read first.
    EXPECT_EQ(hello.value, 201);
    OnlineMessage::Message move = OnlineMessage::decode(OnlineMessage::move(6, 41));
    ASSERT_TRUE(move.ok()) << move.problem;
    EXPECT_EQ(move.kind, OnlineMessage::Kind::move);
    EXPECT_EQ(move.value, 6);
    // 41 is the highest count a move can carry, since the disc it brings fills the last of the 42
    // cells.
    EXPECT_EQ(move.discsBefore, 41);
    EXPECT_EQ(OnlineMessage::decode(OnlineMessage::leave()).kind, OnlineMessage::Kind::leave);
}

// The arguments run own toss, other toss, own player, other player, so each device passes them the
// other way round and must reach the opposite answer.
TEST(FourInARowOnline, BothSidesAgreeOnWhoStartsAndEitherTossCanChangeIt) {
    // The pairs include equal tosses, where only the two player names distinguish the sides.
    // Raising the other toss by one, as from 3 to 4, must flip the answer, so neither player can
    // fix the start alone.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            auto ta = std::uint8_t(a), tb = std::uint8_t(b);
            // Exactly one of the two starts, seen from either side.
            EXPECT_NE(OnlineMessage::localStarts(ta, tb, "p-ann", "p-bo"),
                      OnlineMessage::localStarts(tb, ta, "p-bo", "p-ann"))
                << a << " " << b;
            // Whatever one side tossed, the other side's toss can still give the start to either player.
            EXPECT_NE(OnlineMessage::localStarts(ta, tb, "p-ann", "p-bo"),
                      OnlineMessage::localStarts(ta, std::uint8_t(b + 1), "p-ann", "p-bo"));
        }
}

TEST(FourInARowOnline, MalformedMessagesAreRefusedWithAReason) {
    using Bytes = std::vector<std::uint8_t>;
    // A message is the marks '4' and 'R', a version and a kind letter, then what the kind needs: H
    // its toss, M a column and a disc count, L nothing.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* problem;
    };
    // The rows with wrong marks or versions are otherwise sound moves, so just that byte can be
    // the reason. A count of 42 is refused because no cell would be free, while 41 passes in the
    // test above.
    const Case cases[] = {
        {"nothing", {}, "cut short"},
        {"shorter than its header", {'4', 'R', 1}, "cut short"},
        {"another game's message", {'C', 'H', 1, 'M', 3, 0}, "isn't playing four in a row"},
        {"a newer version", {'4', 'R', 2, 'M', 3, 0}, "newer version"},
        {"version 0", {'4', 'R', 0, 'M', 3, 0}, "form this game does not know"},
        {"an unknown kind", {'4', 'R', 1, 'X'}, "does not know"},
        {"a hello without its toss", {'4', 'R', 1, 'H'}, "wrong length"},
        {"a move without its count", {'4', 'R', 1, 'M', 3}, "wrong length"},
        {"a move with more after it", {'4', 'R', 1, 'M', 3, 0, 0}, "wrong length"},
        {"a leave with more after it", {'4', 'R', 1, 'L', 0}, "wrong length"},
        {"a column off the board", {'4', 'R', 1, 'M', 7, 0}, "column the board does not have"},
        {"a column far off the board", {'4', 'R', 1, 'M', 255, 0}, "column the board does not have"},
        {"a move onto a full board", {'4', 'R', 1, 'M', 3, 42}, "after the board was full"},
    };
    for (const Case& c : cases) {
        // Decoding reports bad bytes through the message's problem text, so callers must ask ok()
        // before they use the kind or value.
        OnlineMessage::Message message = OnlineMessage::decode(ludora::SysData(c.bytes));
        EXPECT_FALSE(message.ok()) << c.name;
        EXPECT_NE(message.problem.find(c.problem), std::string::npos) << c.name << ": " << message.problem;
    }
}

namespace {

/// A tap in the middle of each column's top cell picks that column.
void checkColumns(const Layout& l, const std::string& where) {
    for (int column = 0; column < Board::columns; ++column) {
        // Rows count upwards from 0, so the last one is the top. Drawing and touch must agree:
        // columnAt has to undo what cellRect laid out.
        ludora::DwRect cell = l.cellRect(column, Board::rows - 1);
        EXPECT_EQ(l.columnAt({cell.midX(), cell.midY()}), column) << where;
    }
}

} // namespace

TEST(FourInARowLayout, TheMenusButtonsAndTheBoardFitEveryScreenWithoutOverlapping) {
    using ludora::DwRect;
    // Sharing an edge still counts as inside, so a part may reach right to the border of the
    // screen.
    auto inside = [](const DwRect& inner, const DwRect& outer) {
        return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
               inner.maxY() <= outer.maxY();
    };
    // A gap along one axis is enough, and rectangles that merely touch are apart.
    auto apart = [](const DwRect& a, const DwRect& b) {
        return a.maxX() <= b.minX() || b.maxX() <= a.minX() || a.maxY() <= b.minY() || b.maxY() <= a.minY();
    };
    // Two screen sizes, each upright and sideways; the sideways 480 by 320 leaves the least height
    // for the buttons.
    for (ludora::DwSize size : {ludora::DwSize{320, 480}, {480, 320}, {768, 1024}, {1024, 768}}) {
        for (int rows : {6, 2}) {
            Layout l = Layout::forSize(size, rows);
            std::string where = std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)) + ", " +
                                std::to_string(rows) + " buttons";
            DwRect screen{0, 0, size.width, size.height};
            DwRect buttons = l.buttons;
            // The column of buttons is measured from its parts: six buttons have five gaps between
            // them. Only the corner and width come from the layout's own rectangle.
            buttons.size.height = rows * l.buttonHeight + (rows - 1) * l.buttonGap;
            for (const DwRect& part : {l.title, l.status, l.frame, buttons, l.player})
                EXPECT_TRUE(inside(part, screen)) << where;
            EXPECT_TRUE(apart(buttons, l.frame)) << where;
            EXPECT_TRUE(apart(buttons, l.player)) << where;
            EXPECT_TRUE(apart(l.frame, l.player)) << where;
            EXPECT_GE(l.buttonHeight, 34) << where << ": a ribbon's title needs the height";
            checkColumns(l, where);
        }
        // The signed-in menu's seven on a handset held sideways are lower than a game's, but stay apart
        // and on the screen.
        Layout menu = Layout::forSize(size, 7);
        std::string where = std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)) + ", 7 buttons";
        DwRect buttons = menu.buttons;
        // Seven buttons have six gaps.
        buttons.size.height = 7 * menu.buttonHeight + 6 * menu.buttonGap;
        EXPECT_TRUE(inside(buttons, DwRect{0, 0, size.width, size.height})) << where;
        EXPECT_TRUE(apart(buttons, menu.frame)) << where;
        EXPECT_TRUE(apart(buttons, menu.player)) << where;
        // The limit is 28 here and not 34, because the seventh button has to come out of the same
        // height.
        EXPECT_GE(menu.buttonHeight, 28) << where;
        EXPECT_GE(menu.cell, 12) << where << ": the board still shows";
    }
}
