#pragma once

#include <cstdint>
#include <functional>

namespace ludora {

/// One handler that stands for two: the second alone, the first alone, or a new handler that calls the
/// second and then the first with the same arguments. `queued`, when given, tells whether a second handler
/// was present. Without either the result does nothing.
template <class... Args>
std::function<void(Args...)> LDQueueCompletionHandler(std::function<void(Args...)> first,
                                                      std::function<void(Args...)> second, bool* queued = nullptr) {
    if (queued)
        *queued = static_cast<bool>(second);
    if (!first && !second)
        return [](Args...) {
        };
    if (!first)
        return second;
    if (!second)
        return first;
    return [first = std::move(first), second = std::move(second)](Args... args) {
        second(args...);
        first(args...);
    };
}

/// A span of positions: `length` positions from `location`.
struct ObRange {
    std::uint32_t location = 0;
    std::uint32_t length = 0;
};

/// True when `inner` lies wholly within `outer`.
inline bool ObRangeInRange(ObRange inner, ObRange outer) {
    // Ends are summed in 64 bits so that a range near the top of the 32-bit space does not wrap.
    std::uint64_t innerEnd = std::uint64_t(inner.location) + inner.length;
    std::uint64_t outerEnd = std::uint64_t(outer.location) + outer.length;
    return inner.location >= outer.location && outerEnd >= innerEnd;
}

} // namespace ludora
