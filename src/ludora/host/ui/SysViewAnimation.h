#pragma once

#include <functional>

namespace ludora {

enum class SysViewAnimationCurve { easeInOut = 0, easeIn = 1, easeOut = 2, linear = 3 };

/// How the changes made in an animation block move to their new values.
struct SysViewAnimationOptions {
    double duration = 0.2;
    /// The model values change at once; the screen keeps the old ones until the delay is over.
    double delay = 0;
    SysViewAnimationCurve curve = SysViewAnimationCurve::easeInOut;
    /// Start from what the screen shows now rather than from the model value. The toolkit always
    /// does; the switch is kept for callers that set it.
    bool beginFromCurrentState = false;
    /// Let animated views take touches meanwhile.
    bool allowUserInteraction = false;
};

/// Runs once the animation is over, always later on the main queue. `finished` is false when a
/// later change took over one of its values.
using SysViewAnimationCompletion = std::function<void(bool finished)>;

} // namespace ludora
