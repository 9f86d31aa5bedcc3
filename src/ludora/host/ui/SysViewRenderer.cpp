/*
 * Draws in two passes: display() follows the dirty flags and runs drawRect() into a bitmap per
 * view, then compose() paints the tree from those bitmaps, so display() has to come first for a
 * change to show. In the second pass drawView() and drawContents() call each other down the tree.
 * A view that is translucent, fading or casting a shadow from its contents is first drawn into a
 * bitmap of its own, cut to groupArea(), and put back as one picture. snapshot() enters at
 * drawContents(), which leaves out the view's own transform, alpha and shadow.
 */
#include "ludora/host/ui/SysViewRenderer.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysUIGeometry.h"
#include "ludora/host/ui/SysView.h"
#include "ludora/host/ui/SysViewAnimator.h"

#include <algorithm>

namespace ludora {

namespace {

/// Keeps `context` current while a view draws, also when the drawing throws.
struct CurrentContext {
    explicit CurrentContext(Ref<DwContext> context) { DwContext::pushCurrent(std::move(context)); }
    ~CurrentContext() { DwContext::popCurrent(); }
    // A copy would pop the context a second time.
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;
};

/// Where a drawing of `content` size goes within `bounds`.
DwRect placeContent(SysViewContentMode mode, DwSize content, const DwRect& bounds) {
    double w = content.width, h = content.height;
    double x = bounds.origin.x, y = bounds.origin.y, bw = bounds.size.width, bh = bounds.size.height;
    switch (mode) {
    case SysViewContentMode::scaleToFill:
    case SysViewContentMode::redraw:
        return bounds;
    case SysViewContentMode::scaleAspectFit:
    case SysViewContentMode::scaleAspectFill: {
        // Without a width or height there is no aspect ratio, and the divisions below would have
        // zero under them.
        if (w <= 0 || h <= 0)
            return bounds;
        // A 100 by 50 drawing in 200 by 200 bounds has the ratios 2 and 4. Fit takes 2 and gives
        // 200 by 100, moved down 50; fill takes 4 and gives 400 by 200, moved left 100.
        double s = mode == SysViewContentMode::scaleAspectFit ? std::min(bw / w, bh / h) : std::max(bw / w, bh / h);
        return {x + (bw - w * s) / 2, y + (bh - h * s) / 2, w * s, h * s};
    }
    // From here on the drawing keeps its size. One larger than the bounds sticks out: centred, a
    // width of 120 in 100 starts at -10.
    case SysViewContentMode::center:
        return {x + (bw - w) / 2, y + (bh - h) / 2, w, h};
    case SysViewContentMode::top:
        return {x + (bw - w) / 2, y, w, h};
    case SysViewContentMode::bottom:
        return {x + (bw - w) / 2, y + bh - h, w, h};
    case SysViewContentMode::left:
        return {x, y + (bh - h) / 2, w, h};
    case SysViewContentMode::right:
        return {x + bw - w, y + (bh - h) / 2, w, h};
    case SysViewContentMode::topLeft:
        return {x, y, w, h};
    case SysViewContentMode::topRight:
        return {x + bw - w, y, w, h};
    case SysViewContentMode::bottomLeft:
        return {x, y + bh - h, w, h};
    case SysViewContentMode::bottomRight:
        return {x + bw - w, y + bh - h, w, h};
    }
    return bounds;
}

// The opacity scales the alpha the colour already has: 0.5 of a colour at 0.5 gives 0.25.
DwColor shadowColorOf(const SysLayer& layer) {
    return layer.shadowColor().withAlpha(layer.shadowColor().alpha * layer.shadowOpacity());
}

} // namespace

void SysViewRenderer::display(SysView& view, double scale) {
    Ref<SysView> keep = view.self<SysView>();
    if (view._needsDisplay) {
        // Cleared before drawing, so a request made while drawRect() runs stays set for the next
        // pass.
        view._needsDisplay = false;
        redraw(view, scale);
    }
    if (view._descendantNeedsDisplay) {
        view._descendantNeedsDisplay = false;
        // Walks a copy, because a child's drawRect() may change _subviews and upset the loop.
        std::vector<Ref<SysView>> children = view._subviews;
        for (const Ref<SysView>& child : children)
            if (child->_needsDisplay || child->_descendantNeedsDisplay)
                display(*child, scale);
    }
}

void SysViewRenderer::redraw(SysView& view, double scale) {
    // The old picture goes first, so each early return below leaves the view with none.
    view._drawing = nullptr;
    if (view._drawsNothing)
        return;
    DwRect bounds = view._bounds.standardized();
    Ref<DwContext> context = DwContext::createBitmap(bounds.size, scale);
    if (!context)
        return;
    // The bitmap starts at zero but the bounds may not: for a view scrolled to y 100, this brings
    // 100 to the bitmap's edge.
    context->translate(-bounds.origin.x, -bounds.origin.y);
    {
        CurrentContext current(context);
        view.drawRect(bounds);
    }
    // Asked again because the flag may have changed during drawRect(); a blank picture is then not
    // kept.
    if (!view._drawsNothing)
        view._drawing = context->makeImage();
}

void SysViewRenderer::compose(DwContext& context, SysView& view, const DwRect& damage) {
    Ref<SysView> keep = view.self<SysView>();
    drawView(context, view, damage);
}

Ref<DwContext> SysViewRenderer::crossFade(const Ref<DwContext>& now, const Ref<DwImage>& before, const DwRect& bounds,
                                          double progress) {
    // The old picture at (1 - progress) plus the new one at progress: where both are opaque, the mix is too.
    Ref<DwContext> mixed = DwContext::createBitmap(now->size(), now->scale());
    // Without a bitmap for the mix, this frame shows the new picture alone.
    if (!mixed)
        return now;
    // `before` is placed in the view's space, so the mix takes over the transform that `now` was
    // drawn with.
    mixed->concatTransform(now->transform());
    mixed->setGlobalAlpha(1 - progress);
    // The old picture keeps its own size: a view that changed shape (a turn of the device) would
    // otherwise show its old contents stretched over the new bounds.
    mixed->drawImage(before, {bounds.origin.x, bounds.origin.y, before->size().width, before->size().height});
    // `now` is already in the bitmap's own space, so the transform is undone before it is drawn.
    mixed->concatTransform(SysInvert(mixed->transform()));
    mixed->setGlobalAlpha(progress);
    // At progress 0.25 two opaque pictures add up to 0.75 + 0.25 = 1. Painting the new one over
    // the old in the usual way would give 0.25 + 0.75 * 0.75 = 0.8125 and let the background
    // through.
    mixed->setCompositeOperation(DwCompositeOperation::plus);
    mixed->drawImage(now->makeImage(), {0, 0, now->size().width, now->size().height});
    return mixed;
}

Ref<DwImage> SysViewRenderer::snapshot(SysView& view, double scale) {
    Ref<SysView> keep = view.self<SysView>();
    DwRect bounds = SysViewAnimator::presentation(view).bounds.standardized();
    Ref<DwContext> context = DwContext::createBitmap(bounds.size, scale);
    if (!context)
        return nullptr;
    context->translate(-bounds.origin.x, -bounds.origin.y);
    // The damage is in the bitmap's untransformed space, which starts at zero wherever the bounds
    // do.
    drawContents(*context, view, {0, 0, bounds.size.width, bounds.size.height});
    return context->makeImage();
}

void SysViewRenderer::drawView(DwContext& context, SysView& view, const DwRect& damage) {
    SysViewAnimator::Values shown = SysViewAnimator::presentation(view);
    if (view._hidden || shown.alpha <= 0.001)
        return;
    const SysLayer& layer = view._layer;
    context.saveState();
    context.concatTransform(view.transformToSuperview(true));
    bool pathShadow = layer.hasShadow() && layer.shadowPath();
    if (pathShadow)
        drawShadowPath(context, view);
    std::optional<double> fade = view._animator ? view._animator->fadeProgress(SysClock::now()) : std::nullopt;
    bool shadowed = layer.hasShadow() && !pathShadow;
    // A group makes the view and its subviews act as one picture. At alpha 0.5, overlapping
    // subviews painted one by one would show through each other.
    bool group = shown.alpha < 1 || shadowed || fade;
    if (!group) {
        drawContents(context, view, damage);
        context.restoreState();
        return;
    }
    DwRect area = groupArea(context, view, damage, shadowed ? layer.shadowReach() : 0);
    // A group picture is in the space of `context` moved by the area's corner, so the damage that
    // its subviews see moves with it: nested groups then cover the same part of the screen.
    Ref<DwContext> apart = area.isEmpty() ? nullptr : DwContext::createBitmap(area.size, context.scale());
    if (apart) {
        apart->translate(-area.origin.x, -area.origin.y);
        // Added after the shift, so it acts on points first and the corner is taken off last: with
        // the area at (40, 60), what belongs at (50, 70) lands on (10, 10).
        apart->concatTransform(context.transform());
        drawContents(*apart, view, damage.offsetBy(-area.origin.x, -area.origin.y));
        if (fade)
            apart = crossFade(apart, view._animator->fade->from, shown.bounds.standardized(), *fade);
        context.saveState();
        // The area is in the untransformed space of `context`, and the picture already has the
        // transform in it; applying it again would move the picture twice.
        context.concatTransform(SysInvert(context.transform()));
        context.setGlobalAlpha(shown.alpha);
        if (shadowed)
            context.setShadow(layer.shadowOffset(), layer.shadowRadius(), shadowColorOf(layer));
        context.drawImage(apart->makeImage(), area);
        context.restoreState();
    }
    context.restoreState();
}

DwRect SysViewRenderer::groupArea(const DwContext& context, const SysView& view, const DwRect& damage, double reach) {
    // What the view and its subviews cover, in the untransformed space of `context`, within the damage.
    // A shadow is cast by the contents beside the damage too, so the damage grows by the shadow's reach.
    DwTransform toContext = context.transform();
    DwRect covered;
    view.addScreenArea(toContext, covered, true);
    // The old picture may be larger than the view is now, and without its extent the fade would
    // cut it off.
    if (view._animator && view._animator->fade) {
        const Ref<DwImage>& before = view._animator->fade->from;
        DwRect bounds = SysViewAnimator::presentation(view).bounds.standardized();
        if (before)
            covered =
                SysUnion(covered, SysTransformRect(toContext, DwRect{bounds.origin.x, bounds.origin.y,
                                                                     before->size().width, before->size().height}));
    }
    // The negative inset grows the damage: 10 to 20 with a reach of 8 becomes 2 to 28. Whole
    // numbers keep the group bitmap from starting at a fraction of a point.
    return covered.intersection(damage.insetBy(-reach, -reach)).integral();
}

void SysViewRenderer::drawShadowPath(DwContext& context, SysView& view) {
    // Only the shadow shows: the shape itself is clipped away.
    const SysLayer& layer = view._layer;
    const DwPath& shape = *layer.shadowPath();
    DwPath outside;
    outside.addRect({-1e5, -1e5, 2e5, 2e5});
    outside.append(shape);
    context.saveState();
    context.clipToPath(outside, true);
    context.setShadow(layer.shadowOffset(), layer.shadowRadius(), shadowColorOf(layer));
    // A shadow is weakened by the alpha of what casts it, so the fill is opaque; otherwise the
    // opacity would count twice.
    context.setFillColor(shadowColorOf(layer).withAlpha(1));
    context.fillPath(shape);
    context.restoreState();
}

void SysViewRenderer::drawContents(DwContext& context, SysView& view, const DwRect& damage) {
    SysViewAnimator::Values shown = SysViewAnimator::presentation(view);
    DwRect bounds = shown.bounds;
    context.saveState();
    if (view._clipsToBounds)
        context.clipToRect(bounds);
    if (const Ref<SysColor>& background = view._backgroundColor) {
        if (background->patternImage()) {
            context.drawTiledImage(background->patternImage()->dwImage(), bounds.origin, bounds);
        } else if (background->alpha() > 0) {
            context.setFillColor(background->dwColor());
            context.fillRect(bounds);
        }
    }
    if (const Ref<SysImage>& contents = view._layer.contents()) {
        DwSize size = contents->size();
        const DwRect& c = view._layer.contentsCenter();
        DwRect place = placeContent(view._contentMode, size, bounds);
        // The centre is given in fractions of the picture. From 0.25 to 0.75 across a width of 40,
        // the left and right caps are 10 each; a centre covering the whole picture gives no caps,
        // and it is then drawn plainly.
        DwEdgeInsets caps{c.minY() * size.height, c.minX() * size.width, (1 - c.maxY()) * size.height,
                          (1 - c.maxX()) * size.width};
        if (caps == DwEdgeInsets{})
            contents->drawInRectInContext(context, place);
        else
            context.drawImageWithCaps(contents->dwImage(), place, caps);
    }
    if (view._drawing)
        context.drawImage(view._drawing, placeContent(view._contentMode, view._drawing->size(), bounds));

    std::vector<Ref<SysView>> children = view._subviews;
    // Sorts a copy, so _subviews keeps its order. The sort is stable: subviews with equal
    // zPosition stay in list order, later ones on top.
    std::stable_sort(children.begin(), children.end(), [](const Ref<SysView>& a, const Ref<SysView>& b) {
        return a->_layer.zPosition() < b->_layer.zPosition();
    });
    for (const Ref<SysView>& child : children)
        drawView(context, *child, damage);
    // Restored only after the subviews are drawn, so the clip to the bounds holds for them too.
    context.restoreState();
}

} // namespace ludora
