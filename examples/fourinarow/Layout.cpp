#include "Layout.h"

#include <algorithm>
#include <cmath>

using namespace ludora;

namespace fourinarow {

Layout Layout::forSize(DwSize size, int buttonRows) {
    Layout layout;
    double w = size.width, h = size.height;
    double margin = std::round(std::min(w, h) * 0.04);
    // The buttons, one under another. A tablet's are no taller than a handset's, only the board grows;
    // a handset's are a little lower, so that the board keeps its size beside the menu's buttons.
    buttonRows = std::max(buttonRows, 1);
    bool handset = std::min(w, h) < 600;
    // With the menu's seven they are lower still, and closer together.
    bool crowded = handset && buttonRows > 6;
    layout.buttonHeight = handset ? (crowded ? 34 : 38) : 44;
    layout.buttonGap = handset ? (crowded ? 3 : 4) : 6;
    double buttonsHeight = buttonRows * layout.buttonHeight + (buttonRows - 1) * layout.buttonGap;
    double bottom = h - margin;
    if (w <= h) {
        layout.title = {margin, margin, w - 2 * margin, std::round(h * 0.075)};
        layout.status = {margin, layout.title.maxY(), w - 2 * margin, std::round(h * 0.05)};
        double top = layout.status.maxY() + margin / 2;
        double room = h - top - buttonsHeight - 3 * margin - 18;
        layout.cell = std::floor(std::min((w - 2 * margin) / 7.4, room / 6.4));
        double border = std::round(layout.cell * 0.2);
        double frameWidth = 7 * layout.cell + 2 * border, frameHeight = 6 * layout.cell + 2 * border;
        layout.frame = {std::round((w - frameWidth) / 2), top, frameWidth, frameHeight};
        layout.buttons = {margin, layout.frame.maxY() + margin, w - 2 * margin, buttonsHeight};
        layout.player = {margin, h - margin - 16, w - 2 * margin, 16};
        bottom = layout.player.minY() - margin / 2;
    } else {
        // Sideways the board stands on the left with the player's line under it, and the title, the
        // news and the buttons take the column on the right from top to foot.
        double room = h - 2 * margin - 18;
        layout.cell = std::floor(std::min(room / 6.4, (w * 0.6) / 7.4));
        double border = std::round(layout.cell * 0.2);
        double frameWidth = 7 * layout.cell + 2 * border, frameHeight = 6 * layout.cell + 2 * border;
        layout.frame = {margin, std::round((h - 18 - frameHeight) / 2), frameWidth, frameHeight};
        double left = layout.frame.maxX() + margin, column = w - left - margin;
        layout.title = {left, margin, column, std::round(h * 0.1)};
        layout.status = {left, layout.title.maxY(), column, std::round(h * 0.07)};
        layout.buttons = {left, layout.status.maxY() + margin, column, buttonsHeight};
        layout.player = {margin, h - margin - 16, frameWidth, 16};
    }
    double border = (layout.frame.width() - 7 * layout.cell) / 2;
    layout.grid = layout.frame.insetBy(border, border);
    // Where the column is short (a handset held sideways) the buttons get lower, so that all of them
    // stay on the screen.
    double room = bottom - layout.buttons.minY();
    if (room < buttonsHeight) {
        layout.buttonHeight = std::floor((room - (buttonRows - 1) * layout.buttonGap) / buttonRows);
        layout.buttons.size.height = buttonRows * layout.buttonHeight + (buttonRows - 1) * layout.buttonGap;
    }
    return layout;
}

} // namespace fourinarow
