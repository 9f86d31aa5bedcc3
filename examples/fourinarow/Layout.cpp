#include "Layout.h"

#include <algorithm>
#include <cmath>

using namespace ludora;

namespace fourinarow {

Layout Layout::forSize(DwSize size) {
    Layout layout;
    double w = size.width, h = size.height;
    double margin = std::round(std::min(w, h) * 0.04);
    // A tablet's buttons are no taller than a handset's, only the board grows.
    layout.buttonHeight = 44;
    // The menu's buttons, one under another.
    constexpr int buttonRows = 5;
    double buttonsHeight = buttonRows * layout.buttonHeight + (buttonRows - 1) * 6;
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
    } else {
        double room = h - 2 * margin;
        layout.cell = std::floor(std::min(room / 6.4, (w * 0.6) / 7.4));
        double border = std::round(layout.cell * 0.2);
        double frameWidth = 7 * layout.cell + 2 * border, frameHeight = 6 * layout.cell + 2 * border;
        layout.frame = {margin, std::round((h - frameHeight) / 2), frameWidth, frameHeight};
        double left = layout.frame.maxX() + margin, column = w - left - margin;
        layout.title = {left, layout.frame.minY(), column, std::round(h * 0.11)};
        layout.status = {left, layout.title.maxY(), column, std::round(h * 0.075)};
        layout.buttons = {left, layout.status.maxY() + margin, column, buttonsHeight};
    }
    double border = (layout.frame.width() - 7 * layout.cell) / 2;
    layout.grid = layout.frame.insetBy(border, border);
    layout.player = {margin, h - margin - 16, w - 2 * margin, 16};
    return layout;
}

} // namespace fourinarow
