/*
 * Keeps one entry per player in a container indexed both by account and by rank. All writes go
 * through put, which computes the order key that the rank index sorts by; offer calls it only for
 * a better value. Rank lookups find the account by hash, then project that position into the rank
 * index.
 */
#include "ArenetBoard.h"

#include <algorithm>
#include <tuple>

namespace ludora::arenet {

bool ArenetBoard::offer(const ArenetBoardEntry& entry) {
    const ArenetBoardEntry* current = find(entry.account);
    // An equal value is refused too, so the player keeps the earlier date, which wins ties.
    if (current && !isBetter(entry.value, current->value))
        return false;
    put(entry);
    return true;
}

void ArenetBoard::put(ArenetBoardEntry entry) {
    // Overwrites any `order` the caller set. Descending, 9 becomes -10 and 5 becomes -6, so 9
    // sorts first.
    entry.order = orderOf(entry.value);
    auto& byAccount = _entries.get<ByAccount>();
    auto found = byAccount.find(entry.account);
    if (found == byAccount.end())
        _entries.insert(entry);
    else
        byAccount.replace(found, entry);
}

void ArenetBoard::remove(std::int64_t account) {
    _entries.get<ByAccount>().erase(account);
}

const ArenetBoardEntry* ArenetBoard::find(std::int64_t account) const {
    const auto& byAccount = _entries.get<ByAccount>();
    auto found = byAccount.find(account);
    return found == byAccount.end() ? nullptr : &*found;
}

std::size_t ArenetBoard::rankOf(std::int64_t account) const {
    const auto& byAccount = _entries.get<ByAccount>();
    auto found = byAccount.find(account);
    if (found == byAccount.end())
        return 0;
    auto inRank = _entries.project<ByRank>(found);
    return _entries.get<ByRank>().rank(inRank) + 1;
}

std::vector<ArenetBoardEntry> ArenetBoard::window(std::size_t first, std::size_t count) const {
    std::vector<ArenetBoardEntry> entries;
    // Ranks count from 1; refusing 0 also keeps `first - 1` from wrapping around.
    if (first == 0 || first > _entries.size())
        return entries;
    const auto& byRank = _entries.get<ByRank>();
    auto at = byRank.nth(first - 1);
    for (; at != byRank.end() && entries.size() < count; ++at)
        entries.push_back(*at);
    return entries;
}

void ArenetBoard::sort(std::vector<ArenetBoardEntry>& entries) const {
    std::sort(entries.begin(), entries.end(), [](const ArenetBoardEntry& a, const ArenetBoardEntry& b) {
        return std::tie(a.order, a.date, a.account) < std::tie(b.order, b.date, b.account);
    });
}

} // namespace ludora::arenet
