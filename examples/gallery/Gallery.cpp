/*
 * Joins the sections of the listed groups into one vector, and lays out samples for their panels.
 * A section carries a closure that builds its view once it is called with a width. Inside such a
 * closure a Grid takes items through add, which places each with its caption and grows one view as
 * rows fill; that view becomes the panel's contents.
 */
#include "Gallery.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"

#include <algorithm>
#include <cmath>

using namespace ludora;

namespace gallery {

std::vector<Section> sections() {
    std::vector<Section> all;
    // One group a line, so that a new group is one line of its own.
    for (auto group : {
             // The panels follow this order. The entries must share one signature, because the
             // braced list deduces a single element type.
             controlSections,
             barSections,
             tableSections,
             fieldSections,
             searchSections,
             lookButtonSections,
             cellSections,
             cellContentsSections,
             headerSections,
             peerPickerSections,
             tablePageSections,
             tableCellSections,
             screenSections,
             sectionScreenSections,
             headerSearchSections,
             bannerSections,
             leaderboardRowSections,
             matchRowSections,
             serviceApplicationSections,
             recipientSections,
             smallAdditionSections,
         }) {
        std::vector<Section> some = group();
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

namespace {
constexpr double captionHeight = 18;
}

Grid::Grid(double width, double cellWidth, double cellHeight)
    : _view(make<SysView>(DwRect{0, 0, width, 0}))
    , _width(width)
    , _cellWidth(cellWidth)
    , _cellHeight(cellHeight) {}

void Grid::add(const Ref<SysView>& item, const std::string& caption) {
    // At least one cell a row, so a panel narrower than a cell still gets a column and the
    // divisions below never divide by zero. With width 600 and cells of 240 by 40, two fit; the
    // third item (count 2) lands in column 0, row 1, at y 68.
    int perRow = std::max(1, int(_width / _cellWidth));
    int column = _count % perRow, row = _count / perRow;
    ++_count;
    double rowHeight = _cellHeight + captionHeight + 10;
    DwRect cell{column * _cellWidth, row * rowHeight, _cellWidth, _cellHeight};
    DwSize size = item->frame().size;
    item->setFrame(
        {std::round(cell.midX() - size.width / 2), std::round(cell.midY() - size.height / 2), size.width, size.height});
    _view->addSubview(item);
    auto label = make<SysLabel>(DwRect{cell.minX() + 2, cell.maxY() + 2, _cellWidth - 4, captionHeight});
    label->setText(caption);
    label->setFont(SysFont::systemFontOfSize(11));
    label->setTextColor(SysColor::colorWithWhiteAlpha(0.35, 1));
    label->setTextAlignment(SysTextAlignment::center);
    _view->addSubview(label);
    DwRect f = _view->frame();
    _view->setFrame({f.origin.x, f.origin.y, _width, (row + 1) * rowHeight});
}

} // namespace gallery
