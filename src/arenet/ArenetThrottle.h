#pragma once

// Slows down guessing: after three wrong passwords for one account name in a
// row, that name must wait before the next try, twice as long after each
// further miss, up to a minute. A right password clears the count.

#include <map>
#include <mutex>
#include <string>

namespace ludora::arenet {

class ArenetThrottle {
public:
    /// Seconds that `name` must still wait; 0 when it may try now.
    double waitFor(const std::string& name, double now);
    void failed(const std::string& name, double now);
    void succeeded(const std::string& name);

private:
    struct Misses {
        int count = 0;
        double until = 0;
        double last = 0;
    };
    void forgetOld(double now);

    std::mutex _lock;
    std::map<std::string, Misses> _misses;
};

} // namespace ludora::arenet
