/*
 * Shows a content controller in an arrowed frame beside a target rectangle, above a cover that
 * takes touches elsewhere in the window. Presenting stores the target and permitted arrows, adds
 * cover and frame to the window, and lets layoutPopover choose a side and place the content.
 * Dismissing takes the cover away at once and the frame after the fade. Each showing and each
 * dismissal raises _generation, which the fade completions compare with the value they captured,
 * so a completion overtaken by a newer call does nothing.
 */
#include "ludora/host/ui/SysPopoverController.h"

#include "ludora/host/draw/DwGradient.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/ui/SysView.h"
#include "ludora/host/ui/SysWindow.h"

#include <algorithm>

namespace ludora {

namespace {

constexpr double fadeDuration = 0.2;
// Used for the outline's corners and also in layoutPopover, to keep the arrow off them.
constexpr double cornerRadius = 9;

/// The popover's own view: a dark rounded frame with an arrow, the content inside it.
class PopoverFrameView : public SysView {
public:
    using SysView::SysView;

    SysPopoverArrowDirection arrow = SysPopoverArrowDirectionUp;
    // Where the arrow's tip lies along its side, measured from the view's left edge for up and
    // down arrows and from its top edge for left and right ones. layoutPopover sets it together
    // with arrow.
    double arrowOffset = 0;

    /// The body without the arrow, in bounds coordinates.
    DwRect body() const {
        // The strip of arrowLength on the arrow's side is cut off; the content is laid out in what
        // remains, so it never runs under the arrow.
        DwRect b = bounds();
        double a = SysPopoverController::arrowLength;
        switch (arrow) {
        case SysPopoverArrowDirectionUp:
            return {b.minX(), b.minY() + a, b.width(), b.height() - a};
        case SysPopoverArrowDirectionDown:
            return {b.minX(), b.minY(), b.width(), b.height() - a};
        case SysPopoverArrowDirectionLeft:
            return {b.minX() + a, b.minY(), b.width() - a, b.height()};
        case SysPopoverArrowDirectionRight:
            return {b.minX(), b.minY(), b.width() - a, b.height()};
        default:
            return b;
        }
    }

    /// The body and the arrow as one outline, clockwise from the top left.
    DwPath outline() const {
        // Half a point inside, so that the one-point stroke, which is centred on the path, stays
        // within the bounds. For an up arrow the tip then lies at y 0.5.
        DwRect r = body().insetBy(0.5, 0.5);
        double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
        // k is the distance from the square corner to a control point: 9 * 0.4477 is about 4.03,
        // while the curve itself starts 9 from the corner.
        double rad = cornerRadius, k = rad * 0.4477; // control points of a quarter circle
        double a = SysPopoverController::arrowLength, o = arrowOffset;
        DwPath path;
        path.moveTo({x0 + rad, y0});
        // Each arrow is inserted while the path travels along its own side, so its points follow
        // the direction of travel: left to right here, right to left on the bottom edge.
        if (arrow == SysPopoverArrowDirectionUp) {
            path.lineTo({o - a, y0});
            path.lineTo({o, y0 - a});
            path.lineTo({o + a, y0});
        }
        path.lineTo({x1 - rad, y0});
        path.curveTo({x1 - k, y0}, {x1, y0 + k}, {x1, y0 + rad});
        if (arrow == SysPopoverArrowDirectionRight) {
            path.lineTo({x1, o - a});
            path.lineTo({x1 + a, o});
            path.lineTo({x1, o + a});
        }
        path.lineTo({x1, y1 - rad});
        path.curveTo({x1, y1 - k}, {x1 - k, y1}, {x1 - rad, y1});
        if (arrow == SysPopoverArrowDirectionDown) {
            path.lineTo({o + a, y1});
            path.lineTo({o, y1 + a});
            path.lineTo({o - a, y1});
        }
        path.lineTo({x0 + rad, y1});
        path.curveTo({x0 + k, y1}, {x0, y1 - k}, {x0, y1 - rad});
        if (arrow == SysPopoverArrowDirectionLeft) {
            path.lineTo({x0, o + a});
            path.lineTo({x0 - a, o});
            path.lineTo({x0, o - a});
        }
        path.lineTo({x0, y0 + rad});
        path.curveTo({x0, y0 + k}, {x0 + k, y0}, {x0 + rad, y0});
        path.close();
        return path;
    }

    void drawRect(const DwRect&) override {
        Ref<DwContext> c = DwContext::current();
        DwPath path = outline();
        c->saveState();
        // The clip gives the gradient and the fill below the shape of the outline; it is restored
        // before the stroke, which would otherwise lose its outer half.
        c->clipToPath(path);
        DwRect b = bounds();
        // The gradient starts at the arrow's tip when the arrow points up, so arrow and body shade
        // as one piece.
        double top = body().minY() - (arrow == SysPopoverArrowDirectionUp ? SysPopoverController::arrowLength : 0);
        c->drawLinearGradient(DwGradient::withColors({DwColor::rgba8(112, 122, 142), DwColor::rgba8(24, 30, 44)}),
                              {0, top}, {0, body().minY() + 40});
        c->setFillColor(DwColor::rgba8(24, 30, 44));
        // Goes on in the gradient's end colour from where the gradient stops, 40 below the body's
        // top. The rectangle reaches past the bottom, and the clip trims it.
        c->fillRect({b.minX(), body().minY() + 40, b.width(), b.height()});
        c->restoreState();
        c->setStrokeColor(DwColor::grey(0, 0.85));
        c->setLineWidth(1);
        c->strokePath(path);
    }
};

/// Covers the window under a popover and closes it when touched.
class PopoverOverlayView : public SysView {
public:
    PopoverOverlayView(const DwRect& frame, WeakRef<SysPopoverController> popover)
        : SysView(frame)
        , _popover(std::move(popover)) {}
    void touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override {
        if (Ref<SysPopoverController> popover = _popover.lock())
            popover->touchOutside();
    }
    // Empty overrides, so the rest of a touch on the cover ends here and does not get the base
    // class's handling.
    void touchesMovedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override {}
    void touchesEndedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override {}
    void touchesCancelledWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override {}

private:
    // Weak because the popover holds this view in _overlay; a strong reference back would keep
    // both alive.
    WeakRef<SysPopoverController> _popover;
};

} // namespace

SysPopoverController::SysPopoverController(Ref<SysViewController> content)
    : _content(std::move(content)) {}

void SysPopoverController::didConstruct() {
    SysViewController::didConstruct();
    if (_content)
        addChildViewController(_content);
}

SysPopoverController::~SysPopoverController() {
    // A popover let go while shown takes its frame and its cover with it.
    if (_overlay)
        _overlay->removeFromSuperview();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

void SysPopoverController::loadView() {
    auto frame = make<PopoverFrameView>(
        DwRect{0, 0, _contentSize.width + 2 * border, _contentSize.height + 2 * border + arrowLength});
    // The area around the arrow and outside the rounded corners is not painted, so the view must
    // not count as opaque.
    frame->setOpaque(false);
    frame->layer().setShadowOpacity(0.5);
    frame->layer().setShadowRadius(8);
    frame->layer().setShadowOffset({0, 3});
    setView(frame);
}

// While the popover shows, the old content gets a complete disappearance before it leaves its
// parent, and the new content is placed before it is told that it appears. While hidden, just the
// parent link changes and the next presentation places the content. Null leaves the popover empty.
void SysPopoverController::setContentViewControllerAnimated(Ref<SysViewController> content, bool) {
    if (content == _content)
        return;
    Ref<SysViewController> old = _content;
    if (old) {
        if (_visible)
            old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        if (_visible)
            old->endAppearanceTransition();
        old->removeFromParentViewController();
    }
    _content = std::move(content);
    if (!_content)
        return;
    addChildViewController(_content);
    if (_visible) {
        placeContent();
        _content->beginAppearanceTransition(true, false);
        _content->endAppearanceTransition();
    }
}

void SysPopoverController::setPopoverContentSizeAnimated(DwSize size, bool) {
    _contentSize = size;
    if (_visible)
        layoutPopover();
}

// Fits the content into the body, inside the border. It reads the frame view's bounds and arrow,
// so both must be up to date first. Calling it again just refits the view, because it is added
// only when it is not already inside.
void SysPopoverController::placeContent() {
    if (!_content || !isViewLoaded())
        return;
    // Holds because loadView makes the view a PopoverFrameView; a subclass that sets another kind
    // of view would break this cast and the one in layoutPopover.
    auto* frame = static_cast<PopoverFrameView*>(view().get());
    Ref<SysView> v = _content->view();
    v->setAutoresizingMask(SysViewAutoresizingNone);
    v->setFrame(frame->body().insetBy(border, border));
    v->setClipsToBounds(true);
    if (v->superview() != view())
        view()->addSubview(v);
}

// On a popover that already shows, this just moves it: no new cover, fade, appearance calls or
// generation. Without an anchor in a window the key window is used, and with no window at all
// nothing happens.
void SysPopoverController::presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(const DwRect& rect,
                                                                                        const Ref<SysView>& anchor,
                                                                                        unsigned arrowDirections,
                                                                                        bool animated) {
    Ref<SysWindow> window = anchor ? anchor->window() : nullptr;
    if (!window)
        window = SysWindow::keyWindow();
    if (!window)
        return;
    Ref<SysPopoverController> keep = std::static_pointer_cast<SysPopoverController>(self<SysViewController>());
    _anchorView = anchor;
    _anchorRect = rect;
    // A mask with none of the known directions, such as 0, is read as any direction.
    _permitted = arrowDirections & SysPopoverArrowDirectionAny ? arrowDirections : SysPopoverArrowDirectionAny;
    // Kept in window coordinates, which layoutPopover compares with the window's bounds. A
    // rectangle without an anchor is taken to be in them already.
    _target = anchor ? anchor->convertRectToView(rect, nullptr) : rect;
    bool wasVisible = _visible;
    Ref<SysView> frame = view();
    if (!wasVisible) {
        _visible = true;
        ++_generation;
        placeContent();
        if (_content)
            _content->beginAppearanceTransition(true, animated);
        _overlay = make<PopoverOverlayView>(window->bounds(), keep);
        _overlay->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        // The cover goes in first so that the frame lies above it; the other way round, touches on
        // the content would land on the cover and close the popover.
        window->addSubview(_overlay);
        window->addSubview(frame);
    } else if (frame->window() != window) {
        window->addSubview(_overlay);
        window->addSubview(frame);
    }
    layoutPopover();
    if (wasVisible)
        return;
    auto appeared = [keep, generation = _generation](bool) {
        // Skipped when a dismissal came during the fade: it raised the generation and began a
        // disappearance, which this must not end.
        if (keep->_generation == generation && keep->_visible && keep->_content)
            keep->_content->endAppearanceTransition();
    };
    if (animated && SysView::areAnimationsEnabled()) {
        // Set without animation so that the fade starts from 0 even when the caller is inside an
        // animation of its own.
        SysView::performWithoutAnimation([&] { frame->setAlpha(0); });
        SysView::animateWithDurationAnimationsCompletion(
            fadeDuration, [&] { frame->setAlpha(1); }, appeared);
    } else {
        frame->setAlpha(1);
        appeared(true);
    }
}

// Tries the sides in the order of the table below and takes the first that is permitted and has
// room. It runs for each presentation and for a size change while visible, both against the stored
// target.
void SysPopoverController::layoutPopover() {
    auto* frameView = static_cast<PopoverFrameView*>(view().get());
    Ref<SysWindow> window = frameView->window();
    DwRect area = window ? window->bounds() : SysScreen::mainScreenBounds();
    area = area.insetBy(margin, margin);
    const DwRect& t = _target;
    double cw = _contentSize.width + 2 * border, ch = _contentSize.height + 2 * border;
    struct Choice {
        SysPopoverArrowDirection arrow;
        DwRect frame;
        bool fits;
    };
    auto clampX = [&](double x, double w) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. With an area from 10 to 310, a width of 400 gives -90, raised to 10, so
        // the frame starts at 10.
        return std::clamp(x, area.minX(), std::max(area.minX(), area.maxX() - w));
    };
    auto clampY = [&](double y, double h) {
        return std::clamp(y, area.minY(), std::max(area.minY(), area.maxY() - h));
    };
    double vw = cw, vh = ch + arrowLength, hw = cw + arrowLength, hh = ch;
    // The arrow points at the target, so an up arrow means a frame below it. Room is tested just
    // along the arrow's direction; across it the frame is centred on the target and then clamped
    // into the area.
    const Choice choices[] = {
        {SysPopoverArrowDirectionUp, {clampX(t.midX() - vw / 2, vw), t.maxY(), vw, vh}, t.maxY() + vh <= area.maxY()},
        {SysPopoverArrowDirectionDown,
         {clampX(t.midX() - vw / 2, vw), t.minY() - vh, vw, vh},
         t.minY() - vh >= area.minY()},
        {SysPopoverArrowDirectionLeft, {t.maxX(), clampY(t.midY() - hh / 2, hh), hw, hh}, t.maxX() + hw <= area.maxX()},
        {SysPopoverArrowDirectionRight,
         {t.minX() - hw, clampY(t.midY() - hh / 2, hh), hw, hh},
         t.minX() - hw >= area.minX()},
    };
    const Choice* chosen = nullptr;
    for (const Choice& c : choices)
        if ((_permitted & c.arrow) && c.fits) {
            chosen = &c;
            break;
        }
    Choice fallback{};
    // With no room on a permitted side, the first permitted one is used and pushed into the area,
    // even over the target. If the area ends at 470, a frame 100 high starting at 400 would reach
    // 500, so it moves up to 370. _permitted must hold at least one of the four directions, since
    // chosen is dereferenced next.
    if (!chosen) {
        for (const Choice& c : choices)
            if (_permitted & c.arrow) {
                fallback = c;
                fallback.frame.origin = {clampX(c.frame.minX(), c.frame.width()),
                                         clampY(c.frame.minY(), c.frame.height())};
                chosen = &fallback;
                break;
            }
    }
    _arrow = chosen->arrow;
    DwRect f = chosen->frame.integral();
    bool vertical = _arrow == SysPopoverArrowDirectionUp || _arrow == SysPopoverArrowDirectionDown;
    // The distance from the frame's edge to the target's middle, so the arrow still points there
    // after clamping: a middle at 40 and a frame moved to 10 give 30.
    double along = vertical ? t.midX() - f.minX() : t.midY() - f.minY();
    double length = vertical ? f.width() : f.height();
    // The arrow's base reaches arrowLength to either side of its tip, so these limits keep it on
    // the straight part between the corners. On a side too short for that, high becomes low.
    double low = cornerRadius + arrowLength, high = std::max(low, length - cornerRadius - arrowLength);
    _arrowOffset = std::clamp(along, low, high);
    frameView->arrow = _arrow;
    frameView->arrowOffset = _arrowOffset;
    frameView->setFrame(f);
    frameView->setNeedsDisplay();
    // Last, because the body depends on the arrow and the frame just set.
    placeContent();
}

void SysPopoverController::dismissPopoverAnimated(bool animated) {
    if (!_visible)
        return;
    Ref<SysPopoverController> keep = std::static_pointer_cast<SysPopoverController>(self<SysViewController>());
    _visible = false;
    _arrow = SysPopoverArrowDirectionUnknown;
    // Makes a fade-in completion that is still pending do nothing, and marks this dismissal for
    // gone.
    unsigned generation = ++_generation;
    // The cover leaves before the fade, so the window below takes touches again at once.
    Ref<SysView> overlay = std::move(_overlay);
    _overlay = nullptr;
    if (overlay)
        overlay->removeFromSuperview();
    // Captured so that the end call reaches the controller that got the begin call, even if the
    // content is replaced during the fade.
    Ref<SysViewController> content = _content;
    if (content)
        content->beginAppearanceTransition(false, animated);
    auto gone = [keep, content, generation](bool) {
        // A newer showing uses the same frame view, so removing it here would take that popover
        // off the screen.
        if (keep->_generation != generation)
            return; // shown again meanwhile
        if (keep->isViewLoaded()) {
            keep->view()->removeFromSuperview();
            // The fade left the alpha at 0; it is put back for the next showing.
            SysView::performWithoutAnimation([&] { keep->view()->setAlpha(1); });
        }
        if (content)
            content->endAppearanceTransition();
    };
    if (animated && SysView::areAnimationsEnabled() && isViewLoaded()) {
        Ref<SysView> frame = view();
        SysView::animateWithDurationAnimationsCompletion(
            fadeDuration, [&] { frame->setAlpha(0); }, gone);
    } else {
        gone(true);
    }
}

// Only this path consults the delegate; a direct call to dismissPopoverAnimated neither asks nor
// tells it. The delegate hears of the dismissal as soon as it has begun, possibly while the frame
// is still fading.
void SysPopoverController::touchOutside() {
    Ref<SysPopoverController> keep = std::static_pointer_cast<SysPopoverController>(self<SysViewController>());
    Ref<SysPopoverControllerDelegate> delegate = _delegate.lock();
    if (delegate && !delegate->popoverControllerShouldDismissPopover(*this))
        return;
    dismissPopoverAnimated(true);
    if (delegate)
        delegate->popoverControllerDidDismissPopover(*this);
}

} // namespace ludora
