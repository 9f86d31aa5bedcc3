// The view's animation calls and the screen areas that changes invalidate.

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysUIGeometry.h"
#include "ludora/host/ui/SysView.h"
#include "ludora/host/ui/SysViewAnimator.h"
#include "ludora/host/ui/SysWindow.h"

namespace ludora {

void SysView::animateWithOptions(const SysViewAnimationOptions& options, const std::function<void()>& animations,
                                 SysViewAnimationCompletion completion) {
    auto group = std::make_shared<SysViewAnimator::Group>();
    group->options = options;
    // Negative times count as zero: a duration of -1 with a delay of 0.5 gives a group that ends
    // 0.5 seconds after its start.
    group->options.duration = std::max(0.0, options.duration);
    group->options.delay = std::max(0.0, options.delay);
    group->start = SysClock::now();
    // Blocks can nest. The inner group replaces the outer one without taking over its options, and
    // the outer one must come back even when the block throws, or later changes would join a group
    // whose block has ended.
    std::shared_ptr<SysViewAnimator::Group> outer = SysViewAnimator::currentGroup();
    SysViewAnimator::currentGroup() = group;
    try {
        if (animations)
            animations();
    } catch (...) {
        SysViewAnimator::currentGroup() = outer;
        throw;
    }
    SysViewAnimator::currentGroup() = outer;
    double total = SysViewAnimator::enabled() ? group->options.delay + group->options.duration : 0;
    // The lambda shares the group, so `finished` is read when the timer fires and reflects a
    // takeover that happened meanwhile. A delay of 0.1 and a duration of 0.2 make it wait 0.3
    // seconds; with animations off it waits 0 but still goes through the queue.
    SysQueue::main()->after(total, [group, completion = std::move(completion)] {
        if (completion)
            completion(group->finished);
    });
}

void SysView::animateWithDurationAnimationsCompletion(double duration, const std::function<void()>& animations,
                                                      SysViewAnimationCompletion completion) {
    SysViewAnimationOptions options;
    options.duration = duration;
    animateWithOptions(options, animations, std::move(completion));
}

void SysView::performWithoutAnimation(const std::function<void()>& changes) {
    // A reference to the shared flag. Putting back the earlier value rather than true keeps
    // animations off after a nested call.
    bool& enabled = SysViewAnimator::enabled();
    bool was = enabled;
    enabled = false;
    try {
        if (changes)
            changes();
    } catch (...) {
        enabled = was;
        throw;
    }
    enabled = was;
}

bool SysView::areAnimationsEnabled() {
    return SysViewAnimator::enabled();
}

void SysView::setAnimationsEnabled(bool enabled) {
    SysViewAnimator::enabled() = enabled;
}

bool SysView::isAnimating() const {
    return _animator && _animator->isActive(SysClock::now());
}

void SysView::invalidateArea() {
    if (Ref<SysWindow> w = window())
        w->addDamage(screenArea(true));
}

void SysView::invalidateDrawnArea() {
    if (Ref<SysWindow> w = window()) {
        w->addDamage(screenArea(true));
        // Reads the areas stored at the last drawing, so it covers places the current geometry no
        // longer reaches.
        addDrawnAreas(*w);
    }
}

void SysView::addDrawnAreas(SysWindow& window) const {
    if (_animator)
        window.addDamage(_animator->lastArea);
    for (const Ref<SysView>& child : _subviews)
        child->addDrawnAreas(window);
}

DwRect SysView::screenArea(bool presentation) const {
    DwRect area;
    addScreenArea(transformToScreen(presentation), area, presentation);
    return area;
}

void SysView::addScreenArea(const DwTransform& toScreen, DwRect& area, bool presentation) const {
    // A hidden view hides its subviews too, so the whole branch adds nothing.
    if (_hidden)
        return;
    DwRect bounds = presentation && _animator ? SysViewAnimator::presentation(*this).bounds : _bounds;
    double reach = _layer.shadowReach();
    // The shadow's reach is added after the transform, in screen units: a 100 by 50 screen
    // rectangle with a reach of 4 grows to 108 by 58.
    area = SysUnion(area, SysTransformRect(toScreen, bounds).insetBy(-reach, -reach));
    // Clipped subviews cannot extend the area, so the walk can stop here.
    if (_clipsToBounds && reach == 0)
        return;
    for (const Ref<SysView>& child : _subviews)
        child->addScreenArea(child->transformToSuperview(presentation).concat(toScreen), area, presentation);
}

} // namespace ludora
