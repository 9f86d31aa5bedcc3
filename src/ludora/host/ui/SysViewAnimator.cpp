/*
 * Works out what the screen shows of a view from the clock, by mixing a recorded old value with
 * the current model value, so no per-frame state is stored. `willChange` has to run before the
 * setter stores its new value, because it records what is shown at that moment in a track tied to
 * the current group. `presentation` later mixes from that record towards whatever the model then
 * holds. The current group and the enabled switch are shared by all views and have no lock.
 */
#include "ludora/host/ui/SysViewAnimator.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysWindow.h"

#include <algorithm>

namespace ludora {

namespace {

// Maps linear progress to eased progress, with 0 and 1 kept fixed. At t = 0.25, easeIn gives
// 0.0625, easeOut 0.4375 and easeInOut 0.15625.
double eased(double t, SysViewAnimationCurve curve) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
    case SysViewAnimationCurve::easeIn:
        return t * t;
    case SysViewAnimationCurve::easeOut:
        return 1 - (1 - t) * (1 - t);
    case SysViewAnimationCurve::linear:
        return t;
    case SysViewAnimationCurve::easeInOut:
        break;
    }
    return t * t * (3 - 2 * t);
}

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

SysViewAnimator::Values modelValues(const SysView& view) {
    return {view.center(), view.bounds(), view.transform(), view.alpha()};
}

} // namespace

std::shared_ptr<SysViewAnimator::Group>& SysViewAnimator::currentGroup() {
    // Allocated once and never freed, so the reference stays valid even while other static objects
    // are being destroyed.
    static auto* group = new std::shared_ptr<Group>();
    return *group;
}

bool& SysViewAnimator::enabled() {
    static auto* value = new bool(true);
    return *value;
}

SysClock::TimePoint SysViewAnimator::Track::end() const {
    return group->start + SysSeconds(group->options.delay + group->options.duration);
}

bool SysViewAnimator::isActive(SysClock::TimePoint now) const {
    return fadeProgress(now) ||
           std::any_of(_tracks.begin(), _tracks.end(), [&](const Track& t) { return now < t.end(); });
}

bool SysViewAnimator::refusesTouches(SysClock::TimePoint now) const {
    return std::any_of(_tracks.begin(), _tracks.end(),
                       [&](const Track& t) { return now < t.end() && !t.group->options.allowUserInteraction; });
}

void SysViewAnimator::prune(SysClock::TimePoint now) {
    // The end moment itself counts as over, the same test `presentation` uses, so dropping a track
    // here does not change what is shown.
    std::erase_if(_tracks, [&](const Track& t) { return now >= t.end(); });
    if (!fadeProgress(now))
        fade.reset();
}

std::optional<double> SysViewAnimator::fadeProgress(SysClock::TimePoint now) const {
    // A fade without a picture counts as none, and one of zero duration is over from its start on.
    if (!fade || !fade->from || now >= fade->start + SysSeconds(fade->duration))
        return std::nullopt;
    SysDuration elapsed = now - fade->start;
    return eased(elapsed.count() / fade->duration, fade->curve);
}

SysViewAnimator::Values SysViewAnimator::presentation(const SysView& view) {
    Values values = modelValues(view);
    if (!view._animator)
        return values;
    SysClock::TimePoint now = SysClock::now();
    for (const Track& track : view._animator->_tracks) {
        if (now >= track.end())
            continue;
        const SysViewAnimationOptions& options = track.group->options;
        SysDuration elapsed = now - track.group->start - SysSeconds(options.delay);
        // With a positive duration, time within the delay is negative and clamps to 0, which shows
        // the old value. With delay 0.1 and duration 0.2, 0.2 seconds after the start gives t =
        // 0.5, so an alpha going from 1 to 0 shows 0.5.
        double t = options.duration > 0 ? eased(elapsed.count() / options.duration, options.curve) : 1;
        // The track holds all four old values, but only the one its property names is mixed; the
        // others stay at the model or at what their own tracks give.
        const Values& a = track.from;
        switch (track.property) {
        case Property::center:
            values.center = {mix(a.center.x, values.center.x, t), mix(a.center.y, values.center.y, t)};
            break;
        case Property::bounds:
            values.bounds = {mix(a.bounds.origin.x, values.bounds.origin.x, t),
                             mix(a.bounds.origin.y, values.bounds.origin.y, t),
                             mix(a.bounds.size.width, values.bounds.size.width, t),
                             mix(a.bounds.size.height, values.bounds.size.height, t)};
            break;
        case Property::transform: {
            const DwTransform &f = a.transform, &m = values.transform;
            values.transform = {mix(f.a, m.a, t), mix(f.b, m.b, t),   mix(f.c, m.c, t),
                                mix(f.d, m.d, t), mix(f.tx, m.tx, t), mix(f.ty, m.ty, t)};
            break;
        }
        case Property::alpha:
            values.alpha = mix(a.alpha, values.alpha, t);
            break;
        }
    }
    return values;
}

void SysViewAnimator::willChange(SysView& view, Property property) {
    const std::shared_ptr<Group>& group = currentGroup();
    bool animated = group && enabled() && group->options.duration + group->options.delay > 0;
    if (!animated && !view._animator)
        return;
    // Must be read before the old track is erased below, so that a new animation continues from
    // the place on screen without a jump.
    Values shown = presentation(view);
    if (!view._animator)
        view._animator = std::make_unique<SysViewAnimator>();
    auto& tracks = view._animator->_tracks;
    auto existing = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.property == property; });
    if (existing != tracks.end()) {
        if (existing->group == group)
            return; // the same block changes it again: it still moves from where it was
        // The flag belongs to the whole group, so its completion gets false even if its other
        // tracks run to their end.
        existing->group->finished = false;
        tracks.erase(existing);
    }
    // With the old track gone, `presentation` falls back to the model value, so the change shows
    // at once.
    if (!animated)
        return;
    tracks.push_back({property, shown, group});
    if (Ref<SysWindow> window = view.window())
        window->animationStarted(view.self<SysView>());
}

} // namespace ludora
