#pragma once

// The animations of one view: what the screen shows while the model values have already moved.

#include "ludora/host/base/SysClock.h"
#include "ludora/host/ui/SysViewAnimation.h"

#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/draw/DwImage.h"

#include <memory>
#include <optional>
#include <vector>

namespace ludora {

class SysView;

class SysViewAnimator {
public:
    enum class Property { center, bounds, transform, alpha };

    /// What the screen shows of a view.
    struct Values {
        DwPoint center;
        DwRect bounds;
        DwTransform transform;
        double alpha = 1;
    };

    /// One animation block: its completion runs once, when its time is over.
    struct Group {
        SysViewAnimationOptions options;
        SysClock::TimePoint start;
        bool finished = true;
    };

    /// The values the screen shows now.
    static Values presentation(const SysView& view);
    /// Called by a setter before it changes `property`: inside an animation block the screen keeps
    /// showing the old value and moves to the new one; outside, any animation of it ends.
    static void willChange(SysView& view, Property property);

    /// The block being run, if any, and whether animations are on at all.
    static std::shared_ptr<Group>& currentGroup();
    static bool& enabled();

    bool isActive(SysClock::TimePoint now) const;
    /// Whether a block that runs now moves the view without letting it take touches.
    bool refusesTouches(SysClock::TimePoint now) const;
    /// Drops the animations that are over.
    void prune(SysClock::TimePoint now);

    /// The screen area the view covered when it was last drawn.
    DwRect lastArea;

    /// A cross-fade from an earlier picture of the view and its subviews (in its bounds).
    struct Fade {
        Ref<DwImage> from;
        SysClock::TimePoint start;
        double duration = 0;
        SysViewAnimationCurve curve = SysViewAnimationCurve::easeInOut;
    };
    std::optional<Fade> fade;
    /// How far the fade has come, from 0 to 1; none when none runs.
    std::optional<double> fadeProgress(SysClock::TimePoint now) const;

private:
    struct Track {
        Property property;
        Values from;
        std::shared_ptr<Group> group;
        SysClock::TimePoint end() const;
    };
    std::vector<Track> _tracks;
};

} // namespace ludora
