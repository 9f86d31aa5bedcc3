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
    std::string text(line);
    text += '\n';
    std::lock_guard lock(logLock());
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (logSink())
        logSink()(line);
}

void SysLog::setSink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(logLock());
    logSink() = std::move(sink);
}

} // namespace ludora
