#pragma once

#include "ludora/host/base/SysFormat.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludora {

/// The categories of log lines. A line is written when one of its bits is
/// switched on in the library's log preferences.
enum LDLogBit : std::uint32_t {
    LDLogBitDefault = 1,
    LDLogBitError = 2,
    LDLogBitMatch = 4,
    LDLogBitDaemon = 8,
    LDLogBitCache = 16,
    LDLogBitPerf = 32,
    LDLogBitHTTP = 64,
};

/// The enabled bits. Read from the preferences on the first call of the process;
/// later changes of the preferences take effect in the next process.
std::uint32_t LDLogBits();
/// The titles of the seven bits, in bit order ("Default" ... "HTTP").
const std::vector<std::string>& LDLogBitTitles();

/// For tests: replaces the enabled bits of this process, as if the preferences had held them.
void LDLogSetBitsForTesting(std::uint32_t bits);

/// Writes "<Titles> ", the indent and the message as one line of the system log.
void LDLogWrite(std::uint32_t bits, std::string_view message);

/// Writes one line when `bits` shares a bit with the enabled bits. `maker`
/// receives `function` and returns the message; it is called only then.
template <class Maker> void LDLog(std::uint32_t bits, const char* function, Maker&& maker) {
    if ((bits & LDLogBits()) == 0)
        return;
    LDLogWrite(bits, std::forward<Maker>(maker)(function));
}

/// Indents later lines of every thread by four more spaces; no caller in the library.
void LDLogPushIndent();
/// Undoes one push; never below no indent.
void LDLogPopIndent();
int LDLogIndentLevel();

/// The last component of a source path, at compile time.
constexpr const char* LDLogFileName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/')
            name = p + 1;
    return name;
}

/// "file:line - function - message", the text of a call site's line.
std::string LDLogCallSite(const char* file, int line, const char* function, std::string_view message);

} // namespace ludora

/// Logs a formatted message under `bits` with the caller's file, line and
/// function: LD_LOG(LDLogBitError, "unable to read %@", path). The format and its
/// arguments are evaluated only when one of the bits is enabled.
#define LD_LOG(bits, ...)                                                                                              \
    ::ludora::LDLog((bits), __func__, [&](const char* ldLogFunction) {                                                 \
        return ::ludora::LDLogCallSite(::ludora::LDLogFileName(__FILE__), __LINE__, ldLogFunction,                     \
                                       ::ludora::SysFormat(__VA_ARGS__));                                              \
    })
