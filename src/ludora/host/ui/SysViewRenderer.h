#pragma once

// How a tree of views becomes pixels: each view's own drawing is kept as a picture of its own,
// made again only when it asked, and the tree is composed from those pictures into the window's.

#include "ludora/host/draw/DwContext.h"

namespace ludora {

class SysView;

class SysViewRenderer {
public:
    /// Runs `drawRect` for the views of the tree that asked to be drawn again.
    static void display(SysView& view, double scale);
    /// Composes the tree into `context` (in points of the screen), within `damage`.
    static void compose(DwContext& context, SysView& view, const DwRect& damage);

private:
    static void drawView(DwContext& context, SysView& view, const DwRect& damage);
    static void drawContents(DwContext& context, SysView& view, const DwRect& damage);
    static void drawShadowPath(DwContext& context, SysView& view);
    static void redraw(SysView& view, double scale);
};

} // namespace ludora
