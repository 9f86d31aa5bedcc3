#pragma once

// The rules of four in a row, with nothing of the library in them: seven columns of six, discs
// drop to the lowest free cell, four of a colour in a line win. Yellow moves first.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace fourinarow {

enum class Disc : std::uint8_t { none = 0, yellow = 1, red = 2 };

inline Disc opponentOf(Disc disc) {
    return disc == Disc::yellow ? Disc::red : disc == Disc::red ? Disc::yellow : Disc::none;
}

/// A cell of the board: column from the left, row from the bottom.
struct Cell {
    int column = 0, row = 0;
    bool operator==(const Cell&) const = default;
};

class Board {
public:
    static constexpr int columns = 7;
    static constexpr int rows = 6;

    Disc at(int column, int row) const { return _cells[column][row]; }
    /// Whose move it is: yellow on an even count of discs.
    Disc toMove() const { return _count % 2 ? Disc::red : Disc::yellow; }
    int discCount() const { return _count; }
    bool canDrop(int column) const { return column >= 0 && column < columns && _heights[column] < rows; }
    bool isFull() const { return _count == columns * rows; }

    /// Drops the disc of the player to move; the row it lands in, or none for a full or unknown column
    /// or a board whose game is over.
    std::optional<int> drop(int column);
    /// Takes the top disc of `column` off again (the search tries moves this way).
    void undo(int column);

    /// The colour that has four in a line, none while nobody has.
    Disc winner() const { return _winner; }
    bool isOver() const { return _winner != Disc::none || isFull(); }
    /// The four (or more) cells in a line of the winner.
    const std::vector<Cell>& winningLine() const { return _line; }

private:
    std::vector<Cell> lineThrough(Cell cell) const;

    std::array<std::array<Disc, rows>, columns> _cells{};
    std::array<int, columns> _heights{};
    int _count = 0;
    Disc _winner = Disc::none;
    std::vector<Cell> _line;
};

} // namespace fourinarow
