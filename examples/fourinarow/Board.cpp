// The rules. A win can only pass through the disc just dropped, so that is the one place to look.

#include "Board.h"

namespace fourinarow {

// Drops and takes back discs while keeping cells, column heights, disc count and winner in step.
// The count alone tells whose turn it is, so a drop reads the colour before raising it. Discs must
// be taken back in reverse order of dropping.
std::optional<int> Board::drop(int column) {
    if (!canDrop(column) || _winner != Disc::none)
        return std::nullopt;
    int row = _heights[column]++;
    Disc disc = toMove();
    _cells[column][row] = disc;
    ++_count;
    std::vector<Cell> line = lineThrough({column, row});
    if (line.size() >= 4) {
        _winner = disc;
        _line = std::move(line);
    }
    return row;
}

void Board::undo(int column) {
    if (column < 0 || column >= columns || _heights[column] == 0)
        return;
    _cells[column][--_heights[column]] = Disc::none;
    --_count;
    // No search is needed: a won board takes no further drop, so the last disc made any win.
    _winner = Disc::none;
    _line.clear();
}

std::vector<Cell> Board::lineThrough(Cell cell) const {
    Disc disc = _cells[cell.column][cell.row];
    // Each direction is walked both ways from the disc, so four cover all eight.
    const std::pair<int, int> directions[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (auto [dx, dy] : directions) {
        std::vector<Cell> line{cell};
        for (int sign : {1, -1})
            for (int step = 1;; ++step) {
                int c = cell.column + sign * dx * step, r = cell.row + sign * dy * step;
                if (c < 0 || c >= columns || r < 0 || r >= rows || _cells[c][r] != disc)
                    break;
                line.push_back({c, r});
            }
        if (line.size() >= 4)
            return line;
    }
    return {};
}

} // namespace fourinarow
