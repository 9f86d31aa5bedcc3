/*
 * Keeps named counts in one map shared by the whole process, with each access under its mutex.
 */
#include "ludora/multiplayer/LDUsageCounters.h"

#include <map>
#include <mutex>

namespace ludora {

namespace {

struct Counters {
    std::mutex lock;
    std::map<std::string, std::uint64_t, std::less<>> values;
};

Counters& counters() {
    // Never deleted, so counting still works while other statics are destroyed at exit.
    static auto* shared = new Counters;
    return *shared;
}

} // namespace

void LDUsageCounters::increment(std::string_view suffix) {
    Counters& all = counters();
    std::lock_guard guard(all.lock);
    ++all.values[std::string(LDUsageCounterPrefix) + std::string(suffix)];
}

std::uint64_t LDUsageCounters::value(std::string_view suffix) {
    Counters& all = counters();
    std::lock_guard guard(all.lock);
    // Looking up with find adds no entry for a suffix that was never counted.
    auto found = all.values.find(std::string(LDUsageCounterPrefix) + std::string(suffix));
    return found == all.values.end() ? 0 : found->second;
}

} // namespace ludora
