/*
 * Places images from left to right in rows, splits the rows into pages and draws each page into
 * its own bitmap. ArtContactSheet::draw() just measures and records places; drawPage() paints them
 * once the page's height is known. The sheet sizes are pixel budgets divided by the scale, so at
 * scale 2 a sheet is 700 points wide and breaks at about 500 points high.
 */
#include "art/ArtContactSheet.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyLayout.h"

#include <algorithm>
#include <cmath>

namespace ludora::art {

namespace {

constexpr double sheetWidthAtScale1 = 1400;
constexpr double gap = 14;
constexpr double captionHeight = 13;

// The 6-point squares can run past the right and bottom edges, so they are clipped. Restoring the
// state lifts the clip before the image, marks and caption are drawn.
void checkerboard(DwContext& context, const DwRect& r) {
    context.saveState();
    context.clipToRect(r);
    for (double y = r.minY(), row = 0; y < r.maxY(); y += 6, ++row)
        for (double x = r.minX(), column = 0; x < r.maxX(); x += 6, ++column) {
            bool dark = int(row + column) % 2;
            context.setFillColor(dark ? DwColor::grey(0.78) : DwColor::grey(0.9));
            context.fillRect({x, y, 6, 6});
        }
    context.restoreState();
}

// Stroked rectangles of zero width or height serve as lines, 3 points longer than the image at
// each end. A cap of 0 gets no line.
void marks(DwContext& context, const DwRect& r, const ArtCaps& caps) {
    context.setStrokeColor(DwColor::rgba(1, 0, 1, 0.55));
    context.setLineWidth(0.5);
    auto vertical = [&](double x) {
        context.strokeRect({r.minX() + x, r.minY() - 3, 0, r.height() + 6});
    };
    auto horizontal = [&](double y) {
        context.strokeRect({r.minX() - 3, r.minY() + y, r.width() + 6, 0});
    };
    if (caps.left > 0)
        vertical(caps.left);
    if (caps.top > 0)
        horizontal(caps.top);
    if (caps.right > 0)
        vertical(r.width() - caps.right);
    if (caps.bottom > 0)
        horizontal(r.height() - caps.bottom);
}

} // namespace

namespace {

struct Place {
    // The item is borrowed from the caller's list, which must stay unchanged until the page is
    // drawn.
    DwRect rect;
    const ArtContactSheet::Item* item;
};

// Returns null when the bitmap can't be created.
Ref<DwImage> drawPage(const std::vector<Place>& places, double sheetWidth, double height, const std::string& title,
                      double scale) {
    auto context = DwContext::createBitmap({sheetWidth, height}, scale, DwPixelFormat::opaqueRGB);
    if (!context)
        return nullptr;
    context->setFillColor(DwColor::grey(0.97));
    context->fillRect({0, 0, sheetWidth, height});
    auto heading = make<TyLayout>(title, TyFont::boldSystemFont(14));
    context->setFillColor(DwColor::grey(0.15));
    heading->drawInContext(*context, {gap, 8});
    for (const Place& place : places) {
        checkerboard(*context, place.rect);
        context->drawImage(place.item->second, place.rect);
        marks(*context, place.rect, place.item->first->caps);
        auto caption = make<TyLayout>(std::string(place.item->first->name), TyFont::systemFont(8));
        caption->setWidth(std::max(place.rect.width(), 150.0));
        caption->setMaximumNumberOfLines(1);
        context->setFillColor(DwColor::grey(0.25));
        caption->drawInContext(*context, {place.rect.minX(), place.rect.maxY() + 2});
    }
    return context->makeImage();
}

} // namespace

std::vector<Ref<DwImage>> ArtContactSheet::draw(const std::vector<Item>& items, const std::string& title,
                                                double scale) {
    // Sheets of about 1400 pixels wide, so that they are seen pixel for pixel.
    const double sheetWidth = sheetWidthAtScale1 / scale, top = 34, pageHeight = 1000 / scale;
    std::vector<Ref<DwImage>> pages;
    std::vector<Place> places;
    double x = gap, y = top, rowHeight = 0;
    auto finishPage = [&](double height) {
        // Without this check an empty item list would still give a page.
        if (!places.empty())
            pages.push_back(drawPage(places, sheetWidth, height, title, scale));
        places.clear();
    };
    for (const Item& item : items) {
        DwSize size = item.second->size();
        // Shrinks but never enlarges: at scale 2 there are 672 points to fill, so an image 1344
        // wide is shown at half size.
        double fit = std::min(1.0, (sheetWidth - 2 * gap) / size.width);
        DwSize shown{size.width * fit, size.height * fit};
        auto caption = make<TyLayout>(std::string(item.first->name), TyFont::systemFont(8));
        // A long name widens the cell up to 150 points, which keeps captions of small neighbours
        // apart.
        double cellWidth = std::max(shown.width, std::min(caption->width(), 150.0));
        // The second condition keeps the first item of a row where it is, however wide its cell.
        if (x + cellWidth > sheetWidth - gap && x > gap) {
            x = gap;
            y += rowHeight + captionHeight + gap;
            rowHeight = 0;
            // Tested only as a row starts, with its first image; a taller one later in the row
            // still stays on this page.
            if (y + shown.height > pageHeight) {
                finishPage(y);
                y = top;
            }
        }
        places.push_back({{x, y, shown.width, shown.height}, &item});
        x += cellWidth + gap;
        rowHeight = std::max(rowHeight, shown.height);
    }
    // y is still the top of the last row, so that row's height and caption are added here.
    finishPage(y + rowHeight + captionHeight + gap);
    return pages;
}

} // namespace ludora::art
