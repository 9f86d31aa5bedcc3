#pragma once

// Where things stand on the screen, in points of the interface as it is turned now. The game's own
// picture and the library's views over it take their places from here, so they always agree.

#include "Board.h"

#include "ludora/host/draw/DwGeometry.h"

#include <optional>

namespace fourinarow {

struct Layout {
    ludora::DwRect title;
    ludora::DwRect status;
    /// The wooden frame of the board, and inside it the cells.
    ludora::DwRect frame;
    ludora::DwRect grid;
    double cell = 0;
    /// Where the buttons stack, top down, each `buttonHeight` high and `buttonGap` apart.
    ludora::DwRect buttons;
    double buttonHeight = 44;
    double buttonGap = 6;
    /// A line at the foot that names the signed-in player.
    ludora::DwRect player;

    /// Portrait screens put everything in one column; landscape ones put the board on the left. The
    /// board takes the room that `buttonRows` buttons leave (the menu has seven, a game two).
    static Layout forSize(ludora::DwSize size, int buttonRows = 6);

    /// The square of a cell, row 0 at the bottom.
    ludora::DwRect cellRect(int column, int row) const {
        return {grid.origin.x + column * cell, grid.origin.y + (Board::rows - 1 - row) * cell, cell, cell};
    }
    /// The column under a point: anywhere over the frame, from its top to its foot, picks a column.
    std::optional<int> columnAt(ludora::DwPoint point) const {
        if (!frame.contains(point) || point.x < grid.minX() || point.x >= grid.maxX())
            return std::nullopt;
        return static_cast<int>((point.x - grid.minX()) / cell);
    }
};

} // namespace fourinarow
