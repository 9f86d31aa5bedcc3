/*
 * Keeps the enabled log categories and writes the log lines. The first use loads the bits from the
 * preferences; LDLog tests a line's bits against them and then calls LDLogWrite, which filters
 * nothing itself and adds the titles and the indent. Bits and indent are shared by all threads and
 * held in atomics.
 */
#include "ludora/core/LDLog.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysLog.h"

#include <atomic>
#include <mutex>

namespace ludora {

namespace {

struct LogFilter {
    std::once_flag once;
    std::atomic<std::uint32_t> bits{0};
    std::vector<std::string> titles;
};

// Made on the first line of the process. Making the preferences must therefore
// never log, or the first line would wait for itself.
LogFilter& filter() {
    static auto* shared = new LogFilter();
    std::call_once(shared->once, [] {
        // Must stay in the order of LDLogBit, because LDLogWrite pairs title i with bit 1 << i.
        // Written only inside call_once, so later readers need no lock.
        shared->titles = {"Default", "Error", "Match", "Daemon", "Cache", "Perf", "HTTP"};
        shared->bits.store(LDPreferences::sharedPreferences()->logFilter());
    });
    return *shared;
}

std::atomic<int>& indentLevel() {
    static auto* level = new std::atomic<int>(0);
    return *level;
}

} // namespace

std::uint32_t LDLogBits() {
    return filter().bits.load(std::memory_order_relaxed);
}

const std::vector<std::string>& LDLogBitTitles() {
    return filter().titles;
}

void LDLogSetBitsForTesting(std::uint32_t bits) {
    // Going through filter() loads the preferences before the store below, so a later first use
    // cannot overwrite the test's bits.
    auto& shared = filter();
    shared.bits.store(bits);
}

void LDLogWrite(std::uint32_t bits, std::string_view message) {
    const auto& titles = LDLogBitTitles();
    std::string line = "<";
    bool first = true;
    // Bits 6 at indent level 1 give "<Error,Match> " and four spaces before the message. Bits
    // without a title add nothing.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if ((bits & (1u << i)) == 0)
            continue;
        if (!first)
            line += ',';
        line += titles[i];
        first = false;
    }
    line += "> ";
    line.append(4 * static_cast<std::size_t>(indentLevel().load()), ' ');
    line += message;
    SysLog::write(line);
}

void LDLogPushIndent() {
    indentLevel().fetch_add(1);
}

void LDLogPopIndent() {
    auto& level = indentLevel();
    int current = level.load();
    // A failed exchange reloads `current`, so the test against 0 is repeated on the newest value
    // and concurrent pops cannot take the level below it.
    while (current > 0 && !level.compare_exchange_weak(current, current - 1)) {
    }
}

int LDLogIndentLevel() {
    return indentLevel().load();
}

std::string LDLogCallSite(const char* file, int line, const char* function, std::string_view message) {
    return SysFormat("%@:%d - %s - %@", file, line, function, message);
}

} // namespace ludora
