#pragma once

#include "ludora/core/LDLog.h"

/// A log line of the text engine. Its lines name the renderer as their source, whichever of its
/// layouts writes them, so that one search finds every line of the engine.
#define LD_TEXT_LOG(bits, ...)                                                                                         \
    ::ludora::LDLog((bits), __func__, [&](const char* ldLogFunction) {                                                 \
        return ::ludora::LDLogCallSite("LDTypelineRenderer", __LINE__, ldLogFunction,                                  \
                                       ::ludora::SysFormat(__VA_ARGS__));                                              \
    })
