// Everything is made of triangles with a colour at each corner, which SDL blends between: that gives
// the felt its light, the wood its grain and the discs their shine without any picture files.

#include "Picture.h"

#include <cmath>
#include <vector>

using namespace ludora;

namespace fourinarow {

namespace {

constexpr int Segments = 48;

} // namespace

SDL_Vertex Picture::vertex(double x, double y, Colour colour) const {
    return {_place(x, y), {colour.r, colour.g, colour.b, colour.a}, {0, 0}};
}

void Picture::quad(double x, double y, double w, double h, Colour top, Colour bottom) {
    SDL_Vertex corners[4] = {vertex(x, y, top), vertex(x + w, y, top), vertex(x + w, y + h, bottom),
                             vertex(x, y + h, bottom)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, corners, 4, indices, 6);
}

void Picture::disc(double cx, double cy, double radius, Colour centre, Colour edge) {
    std::vector<SDL_Vertex> vertices{vertex(cx, cy, centre)};
    std::vector<int> indices;
    for (int i = 0; i <= Segments; ++i) {
        double angle = 2 * M_PI * i / Segments;
        vertices.push_back(vertex(cx + radius * std::cos(angle), cy + radius * std::sin(angle), edge));
        if (i)
            indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(_renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

void Picture::ring(double cx, double cy, double inner, double outer, Colour colour) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int i = 0; i <= Segments; ++i) {
        double angle = 2 * M_PI * i / Segments, c = std::cos(angle), s = std::sin(angle);
        vertices.push_back(vertex(cx + inner * c, cy + inner * s, colour));
        vertices.push_back(vertex(cx + outer * c, cy + outer * s, colour));
        if (i) {
            int k = 2 * i;
            indices.insert(indices.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
        }
    }
    SDL_RenderGeometry(_renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

void Picture::triangle(const double (&p)[6], Colour colour) {
    SDL_Vertex corners[3] = {vertex(p[0], p[1], colour), vertex(p[2], p[3], colour), vertex(p[4], p[5], colour)};
    SDL_RenderGeometry(_renderer, nullptr, corners, 3, nullptr, 0);
}

void Picture::draw(DwSize size, const Layout& layout, const Board& board, int lastColumn) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Green felt, lit from above, with faint lengthwise nap.
    quad(0, 0, size.width, size.height / 2, {38, 112, 58}, {28, 92, 46});
    quad(0, size.height / 2, size.width, size.height / 2, {28, 92, 46}, {18, 66, 34});
    for (double x = 0; x < size.width; x += 6)
        quad(x, 0, 2, size.height, {255, 255, 255, 6}, {255, 255, 255, 3});

    // The wooden frame: darker at the foot, a lighter lip at the top, grain in thin bands.
    const DwRect& f = layout.frame;
    quad(f.minX() + 3, f.minY() + 5, f.width(), f.height(), {0, 0, 0, 90}, {0, 0, 0, 60});
    quad(f.minX(), f.minY(), f.width(), f.height(), {150, 96, 52}, {98, 58, 28});
    for (double y = f.minY() + 3; y < f.maxY(); y += 7)
        quad(f.minX(), y, f.width(), 2, {70, 38, 16, 50}, {70, 38, 16, 30});
    quad(f.minX(), f.minY(), f.width(), 2, {236, 190, 120, 200}, {236, 190, 120, 80});

    // The crimson face, and a hole of felt for every cell.
    const DwRect& g = layout.grid;
    quad(g.minX(), g.minY(), g.width(), g.height(), {150, 22, 36}, {104, 12, 24});
    double radius = layout.cell * 0.4;
    for (int column = 0; column < Board::columns; ++column)
        for (int row = 0; row < Board::rows; ++row) {
            DwRect r = layout.cellRect(column, row);
            double cx = r.midX(), cy = r.midY();
            ring(cx, cy, radius, radius + 1.5, {60, 4, 10, 200});
            switch (board.at(column, row)) {
            case Disc::none:
                disc(cx, cy, radius, {24, 84, 42}, {14, 54, 26});
                break;
            case Disc::yellow:
                disc(cx, cy, radius, {255, 236, 140}, {212, 160, 24});
                ring(cx, cy, radius * 0.62, radius * 0.7, {176, 124, 10, 160});
                break;
            case Disc::red:
                disc(cx, cy, radius, {255, 120, 110}, {176, 20, 28});
                ring(cx, cy, radius * 0.62, radius * 0.7, {120, 8, 16, 160});
                break;
            }
        }
    // The winning four get a gold ring.
    for (const Cell& cell : board.winningLine()) {
        DwRect r = layout.cellRect(cell.column, cell.row);
        ring(r.midX(), r.midY(), radius * 0.86, radius * 1.02, {255, 248, 210});
    }
    // A gold marker over the column that was played last.
    if (lastColumn >= 0) {
        DwRect top = layout.cellRect(lastColumn, Board::rows - 1);
        double cx = top.midX(), y = f.minY() - 2, half = layout.cell * 0.16;
        const double marker[6] = {cx - half, y - half * 1.4, cx + half, y - half * 1.4, cx, y};
        triangle(marker, {240, 196, 64});
    }
}

} // namespace fourinarow
