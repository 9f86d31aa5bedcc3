#pragma once

// The game's own picture, drawn with SDL2 under the library's views: the felt, the wooden frame, the
// board and its discs. Shows: a game that draws for itself and lets `SysSDLAdapter` lay the library's
// screens over it.

#include "Board.h"
#include "Layout.h"

#include <SDL.h>

#include <functional>

namespace fourinarow {

/// Draws in points of the turned interface; `place` takes such a point to a pixel of the renderer's
/// output, so the picture turns with the library's views.
class Picture {
public:
    using Place = std::function<SDL_FPoint(double x, double y)>;

    Picture(SDL_Renderer* renderer, Place place)
        : _renderer(renderer)
        , _place(std::move(place)) {}

    /// The whole picture. `lastColumn` (or -1) gets a marker above it.
    void draw(ludora::DwSize size, const Layout& layout, const Board& board, int lastColumn);

private:
    struct Colour {
        Uint8 r, g, b, a = 255;
    };
    void quad(double x, double y, double w, double h, Colour top, Colour bottom);
    void disc(double cx, double cy, double radius, Colour centre, Colour edge);
    void ring(double cx, double cy, double inner, double outer, Colour colour);
    void triangle(const double (&points)[6], Colour colour);
    SDL_Vertex vertex(double x, double y, Colour colour) const;

    SDL_Renderer* _renderer;
    Place _place;
};

} // namespace fourinarow
