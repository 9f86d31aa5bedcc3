#include "ludora/host/base/SysLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace ludora {

namespace {
std::mutex& logLock() {
    static auto* lock = new std::mutex();
    return *lock;
}
std::function<void(std::string_view)>& logSink() {
    static auto* sink = new std::function<void(std::string_view)>();
    return *sink;
}
} // namespace

void SysLog::write(std::string_view line) {
    // One call is one line: breaks inside the text (from outside input, say) must
    // not forge lines of their own.
    std::string text(line);
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    text += '\n';
    std::lock_guard lock(logLock());
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (logSink())
        logSink()(std::string_view(text.data(), text.size() - 1));
}

void SysLog::setSink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(logLock());
    logSink() = std::move(sink);
}

} // namespace ludora
