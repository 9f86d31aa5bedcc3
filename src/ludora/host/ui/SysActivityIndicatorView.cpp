/*
 * Draws a spinner of fading spokes and turns it by a chain of single timers on the main queue.
 * Each firing runs advance, which moves _step, asks for a redraw and, through schedule, sets the
 * next timer. The chain runs only while _animating is true and the view has a window, so both
 * startAnimating and didMoveToWindow try to start it. drawRect works from _step and _animating
 * alone and changes no state.
 */
#include "ludora/host/ui/SysActivityIndicatorView.h"

#include "ludora/host/draw/DwPath.h"

#include <cmath>
#include <numbers>

namespace ludora {

SysActivityIndicatorView::SysActivityIndicatorView(SysActivityIndicatorViewStyle style)
    : SysView(DwRect{0, 0, sizeForStyle(style).width, sizeForStyle(style).height})
    , _style(style) {
    // Hidden from the start, in step with _animating being false and _hidesWhenStopped being true.
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
}

SysActivityIndicatorView::SysActivityIndicatorView(const DwRect& frame)
    : SysView(frame)
    , _style(SysActivityIndicatorViewStyle::white) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
}

SysActivityIndicatorView::~SysActivityIndicatorView() {
    _timer.cancel();
}

DwSize SysActivityIndicatorView::sizeForStyle(SysActivityIndicatorViewStyle style) {
    return style == SysActivityIndicatorViewStyle::whiteLarge ? DwSize{37, 37} : DwSize{20, 20};
}

DwSize SysActivityIndicatorView::sizeThatFits(DwSize) const {
    return sizeForStyle(_style);
}

void SysActivityIndicatorView::setActivityIndicatorViewStyle(SysActivityIndicatorViewStyle style) {
    _style = style;
    setNeedsDisplay();
}

void SysActivityIndicatorView::setHidesWhenStopped(bool hides) {
    _hidesWhenStopped = hides;
    // While it animates, the new value is only remembered, and stopAnimating reads it. While
    // stopped it acts at once, so passing false shows a still spinner.
    if (!_animating)
        setHidden(hides);
}

void SysActivityIndicatorView::startAnimating() {
    if (_animating)
        return;
    // _animating must be set before schedule, which returns at once without it. _step is not
    // reset, so a restarted spinner goes on from where it stopped.
    _animating = true;
    setHidden(false);
    schedule();
    setNeedsDisplay();
}

void SysActivityIndicatorView::stopAnimating() {
    if (!_animating)
        return;
    _animating = false;
    unschedule();
    if (_hidesWhenStopped)
        setHidden(true);
    setNeedsDisplay();
}

void SysActivityIndicatorView::didMoveToWindow() {
    // Out of a window nobody sees it turn: it sleeps until it is back.
    if (window())
        schedule();
    else
        unschedule();
}

void SysActivityIndicatorView::schedule() {
    // The check for a valid timer keeps a single chain going when startAnimating and
    // didMoveToWindow both call here; a second chain would double the speed.
    if (!_animating || !window() || _timer.isValid())
        return;
    // The timer holds only a weak reference, so a waiting step does not keep the view alive.
    WeakRef<SysActivityIndicatorView> weak = std::static_pointer_cast<SysActivityIndicatorView>(self<SysView>());
    _timer = SysQueue::main()->after(stepSeconds, [weak] {
        if (Ref<SysActivityIndicatorView> me = weak.lock())
            me->advance();
    });
}

void SysActivityIndicatorView::unschedule() {
    _timer.cancel();
    _timer = SysTimerHandle();
}

void SysActivityIndicatorView::advance() {
    // The handle of the timer that has just fired is dropped first, so that schedule cannot take
    // it for one still waiting.
    _timer = SysTimerHandle();
    if (!_animating)
        return;
    _step = (_step + 1) % spokes;
    setNeedsDisplay();
    schedule();
}

void SysActivityIndicatorView::drawRect(const DwRect&) {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    DwRect b = bounds();
    DwSize natural = sizeForStyle(_style);
    // Spokes never outgrow the style's own size: a 20 point style in a 100 point frame still has
    // radius 10, while a smaller frame shrinks them.
    double radius = std::min(natural.width, std::min(b.width(), b.height())) / 2;
    DwPoint centre{b.midX(), b.midY()};
    double grey = _style == SysActivityIndicatorViewStyle::gray ? 0.5 : 1;
    double width = radius * 0.2, inner = radius * 0.45;
    for (int i = 0; i < spokes; ++i) {
        // The spoke at `_step` is brightest; those behind it fade.
        int behind = (_step - i + spokes) % spokes;
        // Turning, alpha runs from 1 at the brightest spoke down to 0.2 at 11 behind. Stopped,
        // spoke 0 has 0.75 and the others 0.25.
        double alpha = _animating ? 1 - 0.8 * behind / double(spokes - 1) : 0.25 + 0.5 * (i == 0);
        double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        DwPath spoke;
        // The spoke is laid along the x axis and then rotated about the centre. With radius 10 it
        // reaches from 4.5 to 10 and is 2 thick.
        spoke.addRoundedRect({inner, -width / 2, radius - inner, width}, width / 2);
        context->saveState();
        context->translate(centre.x, centre.y);
        context->rotate(angle);
        context->setFillColor(DwColor::grey(grey, alpha));
        context->fillPath(spoke);
        context->restoreState();
    }
}

} // namespace ludora
