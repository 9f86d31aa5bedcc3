/*
 * Keeps one record of misses per lower-cased name, under one lock. waitFor only reports the wait,
 * so the caller must ask it first and then report the outcome through failed or succeeded. Times
 * are seconds on the caller's clock.
 */
#include "ArenetThrottle.h"

#include <algorithm>
#include <cmath>

namespace ludora::arenet {

namespace {
constexpr int freeTries = 3;
constexpr double longestWait = 60;
constexpr double forgetAfter = 3600;
constexpr std::size_t mostNames = 100000;

std::string keyOf(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}
} // namespace

double ArenetThrottle::waitFor(const std::string& name, double now) {
    std::lock_guard guard(_lock);
    auto found = _misses.find(keyOf(name));
    if (found == _misses.end())
        return 0;
    return std::max(0.0, found->second.until - now);
}

void ArenetThrottle::failed(const std::string& name, double now) {
    std::lock_guard guard(_lock);
    // Old names go before the reference below is taken, since erasing its entry would leave it
    // dangling.
    if (_misses.size() >= mostNames)
        forgetOld(now);
    Misses& misses = _misses[keyOf(name)];
    misses.count += 1;
    misses.last = now;
    // The third miss waits 2^0 = 1 second, the fourth 2, the eighth 32; the ninth would give 64
    // and is cut to 60.
    if (misses.count >= freeTries)
        misses.until = now + std::min(longestWait, std::pow(2.0, misses.count - freeTries));
}

void ArenetThrottle::succeeded(const std::string& name) {
    std::lock_guard guard(_lock);
    _misses.erase(keyOf(name));
}

void ArenetThrottle::forgetOld(double now) {
    for (auto it = _misses.begin(); it != _misses.end();)
        it = now - it->second.last > forgetAfter ? _misses.erase(it) : std::next(it);
    // Under a flood of names, the oldest would still be kept; start afresh rather than grow without end.
    if (_misses.size() >= mostNames)
        _misses.clear();
}

} // namespace ludora::arenet
