#include "ludora/host/ui/SysView.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/ui/SysGestureRecognizer.h"
#include "ludora/host/ui/SysUIGeometry.h"
#include "ludora/host/ui/SysViewAnimator.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ludora {

SysView::SysView()
    : SysView(DwRect{}) {}

SysView::SysView(const DwRect& frame)
    : _center{frame.midX(), frame.midY()}
    , _bounds{0, 0, frame.size.width, frame.size.height} {}

SysView::~SysView() = default;

// Geometry

DwRect SysView::frame() const {
    DwRect local{-_bounds.size.width / 2, -_bounds.size.height / 2, _bounds.size.width, _bounds.size.height};
    DwRect r = SysTransformRect(_transform, local);
    if (_transform == DwTransform{})
        r = local; // keeps a negative size as it was given
    return r.offsetBy(_center.x, _center.y);
}

void SysView::setFrame(const DwRect& frame) {
    invalidateArea();
    SysViewAnimator::willChange(*this, SysViewAnimator::Property::center);
    _center = {frame.midX(), frame.midY()};
    if (_transform == DwTransform{})
        applyBounds({_bounds.origin.x, _bounds.origin.y, frame.size.width, frame.size.height});
    invalidateArea();
}

void SysView::setBounds(const DwRect& bounds) {
    invalidateArea();
    applyBounds(bounds);
    invalidateArea();
}

void SysView::applyBounds(const DwRect& bounds) {
    DwSize oldSize = _bounds.size;
    bool moved = bounds.origin != _bounds.origin;
    if (bounds == _bounds)
        return;
    SysViewAnimator::willChange(*this, SysViewAnimator::Property::bounds);
    _bounds = bounds;
    if (oldSize != bounds.size) {
        setNeedsLayout();
        if (_contentMode == SysViewContentMode::redraw || _layer.needsDisplayOnBoundsChange())
            setNeedsDisplay();
        if (_autoresizesSubviews)
            autoresizeSubviewsFrom(oldSize);
    } else if (moved && _drawing) {
        setNeedsDisplay();
    }
}

void SysView::setCenter(DwPoint center) {
    invalidateArea();
    SysViewAnimator::willChange(*this, SysViewAnimator::Property::center);
    _center = center;
    invalidateArea();
}

void SysView::setTransform(const DwTransform& transform) {
    invalidateArea();
    SysViewAnimator::willChange(*this, SysViewAnimator::Property::transform);
    _transform = transform;
    invalidateArea();
}

DwRect SysView::presentationFrame() const {
    SysViewAnimator::Values v = SysViewAnimator::presentation(*this);
    DwRect local{-v.bounds.size.width / 2, -v.bounds.size.height / 2, v.bounds.size.width, v.bounds.size.height};
    return SysTransformRect(v.transform, local).offsetBy(v.center.x, v.center.y);
}

double SysView::presentationAlpha() const {
    return SysViewAnimator::presentation(*this).alpha;
}

namespace {

/// Shares `delta` among the flexible parts in proportion to their sizes, or equally when they
/// have none (a parent that starts at zero size).
void distribute(double delta, bool flexLow, bool flexSize, bool flexHigh, double low, double& origin, double& size,
                double high) {
    double parts[3] = {flexLow ? std::max(0.0, low) : 0, flexSize ? std::max(0.0, size) : 0,
                       flexHigh ? std::max(0.0, high) : 0};
    bool flex[3] = {flexLow, flexSize, flexHigh};
    int count = int(flexLow) + int(flexSize) + int(flexHigh);
    if (count == 0)
        return;
    double total = parts[0] + parts[1] + parts[2];
    double share[3];
    for (int i = 0; i < 3; ++i)
        share[i] = !flex[i] ? 0 : total > 0 ? delta * parts[i] / total : delta / count;
    origin += share[0];
    size += share[1];
}

} // namespace

void SysView::autoresizeSubviewsFrom(DwSize oldSize) {
    DwSize newSize = _bounds.size;
    std::vector<Ref<SysView>> children = _subviews;
    for (const Ref<SysView>& child : children) {
        unsigned m = child->_autoresizingMask;
        DwRect f = child->frame();
        if (m != SysViewAutoresizingNone) {
            double right = oldSize.width - (f.origin.x + f.size.width);
            double bottom = oldSize.height - (f.origin.y + f.size.height);
            distribute(newSize.width - oldSize.width, m & SysViewAutoresizingFlexibleLeftMargin,
                       m & SysViewAutoresizingFlexibleWidth, m & SysViewAutoresizingFlexibleRightMargin, f.origin.x,
                       f.origin.x, f.size.width, right);
            distribute(newSize.height - oldSize.height, m & SysViewAutoresizingFlexibleTopMargin,
                       m & SysViewAutoresizingFlexibleHeight, m & SysViewAutoresizingFlexibleBottomMargin, f.origin.y,
                       f.origin.y, f.size.height, bottom);
        }
        child->setFrame(f);
    }
}

void SysView::sizeToFit() {
    DwRect f = frame();
    DwSize size = sizeThatFits(_bounds.size);
    setFrame({f.origin.x, f.origin.y, size.width, size.height});
}

// The tree

Ref<SysWindow> SysView::window() const {
    const SysView* view = this;
    while (Ref<SysView> up = view->_superview.lock()) {
        if (!up->_superview.lock())
            return std::dynamic_pointer_cast<SysWindow>(up);
        view = up.get();
    }
    if (auto* window = dynamic_cast<const SysWindow*>(this))
        return std::static_pointer_cast<SysWindow>(const_cast<SysWindow*>(window)->self<SysView>());
    return nullptr;
}

bool SysView::isDescendantOfView(const SysView* view) const {
    for (const SysView* v = this; v; v = v->_superview.lock().get())
        if (v == view)
            return true;
    return false;
}

void SysView::attach(const Ref<SysView>& view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    Ref<SysWindow> oldWindow = view->window();
    Ref<SysView> keep = view;
    if (view->_superview.lock())
        view->detachFromSuperview();
    index = std::min(index, _subviews.size());
    _subviews.insert(_subviews.begin() + std::ptrdiff_t(index), view);
    view->_superview = self<SysView>();
    view->markAncestorsForLayout();
    if (view->_needsDisplay || view->_descendantNeedsDisplay)
        view->markAncestorsForDisplay();
    view->invalidateArea();
    view->notifyWindowChange(oldWindow);
    view->didMoveToSuperview();
}

void SysView::detachFromSuperview() {
    Ref<SysView> parent = _superview.lock();
    if (!parent)
        return;
    invalidateDrawnArea();
    Ref<SysView> keep = self<SysView>();
    std::erase(parent->_subviews, keep);
    _superview.reset();
}

void SysView::addSubview(const Ref<SysView>& view) {
    attach(view, _subviews.size());
}

void SysView::insertSubviewAtIndex(const Ref<SysView>& view, std::size_t index) {
    attach(view, index);
}

void SysView::insertSubviewBelowSubview(const Ref<SysView>& view, const Ref<SysView>& sibling) {
    if (view == sibling)
        return;
    if (view && view->_superview.lock().get() == this)
        view->detachFromSuperview(); // so that the sibling's index below is the final one
    auto at = std::find(_subviews.begin(), _subviews.end(), sibling);
    attach(view, at == _subviews.end() ? 0 : std::size_t(at - _subviews.begin()));
}

void SysView::insertSubviewAboveSubview(const Ref<SysView>& view, const Ref<SysView>& sibling) {
    if (view == sibling)
        return;
    if (view && view->_superview.lock().get() == this)
        view->detachFromSuperview();
    auto at = std::find(_subviews.begin(), _subviews.end(), sibling);
    attach(view, at == _subviews.end() ? _subviews.size() : std::size_t(at - _subviews.begin()) + 1);
}

void SysView::bringSubviewToFront(const Ref<SysView>& view) {
    auto at = std::find(_subviews.begin(), _subviews.end(), view);
    if (at == _subviews.end())
        return;
    _subviews.erase(at);
    _subviews.push_back(view);
    view->invalidateArea();
}

void SysView::sendSubviewToBack(const Ref<SysView>& view) {
    auto at = std::find(_subviews.begin(), _subviews.end(), view);
    if (at == _subviews.end())
        return;
    _subviews.erase(at);
    _subviews.insert(_subviews.begin(), view);
    view->invalidateArea();
}

void SysView::removeFromSuperview() {
    if (!_superview.lock())
        return;
    Ref<SysView> keep = self<SysView>();
    Ref<SysWindow> oldWindow = window();
    if (Ref<SysResponder> first = oldWindow ? oldWindow->firstResponder() : nullptr) {
        auto* view = dynamic_cast<SysView*>(first.get());
        if (view && view->isDescendantOfView(this))
            first->resignFirstResponder();
    }
    detachFromSuperview();
    notifyWindowChange(oldWindow);
    didMoveToSuperview();
}

void SysView::notifyWindowChange(const Ref<SysWindow>& oldWindow) {
    Ref<SysWindow> newWindow = window();
    if (newWindow == oldWindow)
        return;
    if (newWindow && _animator)
        newWindow->animationStarted(self<SysView>());
    // A view that has left a window no longer takes its keys.
    if (oldWindow && oldWindow->firstResponder().get() == this)
        oldWindow->setFirstResponder(nullptr);
    didMoveToWindow();
    std::vector<Ref<SysView>> children = _subviews;
    for (const Ref<SysView>& child : children)
        child->notifyWindowChange(oldWindow);
}

// Looks

void SysView::setHidden(bool hidden) {
    if (hidden == _hidden)
        return;
    // The area is that of the visible view: taken before hiding and after showing.
    if (hidden)
        invalidateArea();
    _hidden = hidden;
    if (!hidden)
        invalidateArea();
}

void SysView::setAlpha(double alpha) {
    SysViewAnimator::willChange(*this, SysViewAnimator::Property::alpha);
    _alpha = std::clamp(alpha, 0.0, 1.0);
    invalidateArea();
}

void SysView::setBackgroundColor(Ref<SysColor> color) {
    _backgroundColor = std::move(color);
    invalidateArea();
}

void SysView::setClipsToBounds(bool clips) {
    invalidateArea();
    _clipsToBounds = clips;
    invalidateArea();
}

void SysView::setContentMode(SysViewContentMode mode) {
    _contentMode = mode;
    invalidateArea();
}

// Layout and display

void SysView::markAncestorsForLayout() {
    for (Ref<SysView> up = _superview.lock(); up && !up->_descendantNeedsLayout; up = up->_superview.lock())
        up->_descendantNeedsLayout = true;
    if (Ref<SysWindow> w = window())
        w->requestRender();
}

void SysView::markAncestorsForDisplay() {
    for (Ref<SysView> up = _superview.lock(); up && !up->_descendantNeedsDisplay; up = up->_superview.lock())
        up->_descendantNeedsDisplay = true;
    if (Ref<SysWindow> w = window())
        w->requestRender();
}

void SysView::setNeedsLayout() {
    _needsLayout = true;
    markAncestorsForLayout();
}

void SysView::layoutIfNeeded() {
    if (_inLayout)
        return;
    Ref<SysView> keep = self<SysView>();
    _inLayout = true;
    // A layout may ask for itself again; a few rounds settle any sane one.
    bool laidOut = _needsLayout;
    for (int round = 0; _needsLayout && round < 4; ++round) {
        _needsLayout = false;
        layoutSubviews();
    }
    _needsLayout = false;
    if (laidOut)
        if (auto controller = std::dynamic_pointer_cast<SysViewController>(_viewController.lock()))
            controller->viewDidLayoutSubviews();
    if (_descendantNeedsLayout) {
        _descendantNeedsLayout = false;
        std::vector<Ref<SysView>> children = _subviews;
        for (const Ref<SysView>& child : children)
            if (child->_needsLayout || child->_descendantNeedsLayout)
                child->layoutIfNeeded();
    }
    _inLayout = false;
}

void SysView::setNeedsDisplay() {
    _needsDisplay = true;
    markAncestorsForDisplay();
    invalidateArea();
}

void SysView::setNeedsDisplayInRect(const DwRect&) {
    setNeedsDisplay();
}

void SysView::drawRect(const DwRect&) {
    _drawsNothing = true;
}

// Touches

Ref<SysView> SysView::hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event) {
    if (_hidden || !_userInteractionEnabled || _alpha < 0.01 || !pointInsideWithEvent(point, event))
        return nullptr;
    // A view moving in a block that does not allow interaction takes no touch until it ends,
    // nor do its subviews; the touch goes to what lies under it.
    if (_animator && _animator->refusesTouches(SysClock::now()))
        return nullptr;
    std::vector<Ref<SysView>> children = _subviews;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        DwPoint inChild = SysInvert((*child)->transformToSuperview(false)).apply(point);
        if (Ref<SysView> hit = (*child)->hitTestWithEvent(inChild, event))
            return hit;
    }
    return self<SysView>();
}

bool SysView::pointInsideWithEvent(DwPoint point, const Ref<SysEvent>&) const {
    return _bounds.contains(point);
}

void SysView::addGestureRecognizer(const Ref<SysGestureRecognizer>& recognizer) {
    if (!recognizer ||
        std::find(_gestureRecognizers.begin(), _gestureRecognizers.end(), recognizer) != _gestureRecognizers.end())
        return;
    if (Ref<SysView> old = recognizer->view())
        old->removeGestureRecognizer(recognizer);
    recognizer->attachToView(self<SysView>());
    _gestureRecognizers.push_back(recognizer);
}

void SysView::removeGestureRecognizer(const Ref<SysGestureRecognizer>& recognizer) {
    auto at = std::find(_gestureRecognizers.begin(), _gestureRecognizers.end(), recognizer);
    if (at == _gestureRecognizers.end())
        return;
    recognizer->attachToView(nullptr);
    _gestureRecognizers.erase(at);
}

// Coordinates

DwTransform SysView::transformToSuperview(bool presentation) const {
    DwPoint center = _center;
    DwRect bounds = _bounds;
    DwTransform transform = _transform;
    if (presentation && _animator) {
        SysViewAnimator::Values v = SysViewAnimator::presentation(*this);
        center = v.center, bounds = v.bounds, transform = v.transform;
    }
    return DwTransform::translation(-(bounds.origin.x + bounds.size.width / 2),
                                    -(bounds.origin.y + bounds.size.height / 2))
        .concat(transform)
        .concat(DwTransform::translation(center.x, center.y));
}

DwTransform SysView::transformToScreen(bool presentation) const {
    DwTransform t = transformToSuperview(presentation);
    for (Ref<SysView> up = _superview.lock(); up; up = up->_superview.lock())
        t = t.concat(up->transformToSuperview(presentation));
    return t;
}

DwPoint SysView::convertPointToView(DwPoint point, const Ref<SysView>& view) const {
    Ref<SysView> target = view ? view : Ref<SysView>(window());
    DwPoint screen = transformToScreen(false).apply(point);
    return target ? SysInvert(target->transformToScreen(false)).apply(screen) : screen;
}

DwPoint SysView::convertPointFromView(DwPoint point, const Ref<SysView>& view) const {
    Ref<SysView> source = view ? view : Ref<SysView>(window());
    DwPoint screen = source ? source->transformToScreen(false).apply(point) : point;
    return SysInvert(transformToScreen(false)).apply(screen);
}

DwRect SysView::convertRectToView(const DwRect& rect, const Ref<SysView>& view) const {
    Ref<SysView> target = view ? view : Ref<SysView>(window());
    DwTransform t = transformToScreen(false);
    if (target)
        t = t.concat(SysInvert(target->transformToScreen(false)));
    return SysTransformRect(t, rect);
}

DwRect SysView::convertRectFromView(const DwRect& rect, const Ref<SysView>& view) const {
    Ref<SysView> source = view ? view : Ref<SysView>(window());
    DwTransform t = source ? source->transformToScreen(false) : DwTransform{};
    return SysTransformRect(t.concat(SysInvert(transformToScreen(false))), rect);
}

// Finding

Ref<SysView> SysView::viewWithTag(int tag) {
    if (_tag == tag)
        return self<SysView>();
    for (const Ref<SysView>& child : _subviews)
        if (Ref<SysView> found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

Ref<SysResponder> SysView::nextResponder() const {
    if (Ref<SysResponder> controller = _viewController.lock())
        return controller;
    return _superview.lock();
}

std::string SysView::description() const {
    DwRect f = frame();
    char text[160];
    std::snprintf(text, sizeof text, "<%s %p; frame = (%g %g; %g %g)%s>", className().c_str(),
                  static_cast<const void*>(this), f.origin.x, f.origin.y, f.size.width, f.size.height,
                  _hidden ? "; hidden" : "");
    return text;
}

} // namespace ludora
