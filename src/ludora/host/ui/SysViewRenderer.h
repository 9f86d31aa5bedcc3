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
    /// What the view and its subviews show now within its bounds, from the pictures they have.
    static Ref<DwImage> snapshot(SysView& view, double scale);

private:
    static void drawView(DwContext& context, SysView& view, const DwRect& damage);
    static void drawContents(DwContext& context, SysView& view, const DwRect& damage);
    static void drawShadowPath(DwContext& context, SysView& view);
    /// The part of `context` (untransformed) that a group picture of the view must cover.
    static DwRect groupArea(const DwContext& context, const SysView& view, const DwRect& damage, double reach);
    static void redraw(SysView& view, double scale);
    /// `now` (a picture of the screen's area in points) mixed with `before`, drawn in `bounds` of the
    /// space that `now` was drawn in.
    static Ref<DwContext> crossFade(const Ref<DwContext>& now, const Ref<DwImage>& before, const DwRect& bounds,
                                    double progress);
};

} // namespace ludora
