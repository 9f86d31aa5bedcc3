#pragma once

#include "ludora/host/base/SysQueue.h"

#include <cstddef>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

namespace ludora {

/// Calls `block(element, index)` for each element in order and answers the results in the same order.
template <class T, class Block> auto _ldMapWithBlock(const std::vector<T>& array, Block&& block) {
    using Result = std::invoke_result_t<Block&, const T&, std::size_t>;
    std::vector<Result> results;
    results.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i)
        results.push_back(block(array[i], i));
    return results;
}

/// Calls `block(element, index)` for all elements at once on the host's pool, and answers the results in
/// index order once every call has returned. `block` must be safe to run on several threads at once.
template <class T, class Block> auto _ldMapConcurrentlyWithBlock(const std::vector<T>& array, Block&& block) {
    using Result = std::invoke_result_t<Block&, const T&, std::size_t>;
    // Each call writes only its own slot.
    std::vector<std::optional<Result>> slots(array.size());
    SysQueue::apply(array.size(), [&](std::size_t i) { slots[i].emplace(block(array[i], i)); });
    std::vector<Result> results;
    results.reserve(slots.size());
    for (auto& slot : slots)
        results.push_back(std::move(*slot));
    return results;
}

/// Calls `block(element)` for each element in the set's order and answers the results in that order.
template <class T, class Compare, class Block> auto _ldMapWithBlock(const std::set<T, Compare>& set, Block&& block) {
    using Result = std::invoke_result_t<Block&, const T&>;
    std::vector<Result> results;
    results.reserve(set.size());
    for (const auto& element : set)
        results.push_back(block(element));
    return results;
}

} // namespace ludora
