#pragma once

#include <string_view>

namespace ludora {

/// Writes all of `bytes` to an open descriptor, going on after interruptions and short writes. False on
/// the first failure, with `errno` telling why (a write of nothing counts as a failure).
bool SysWriteAll(int descriptor, std::string_view bytes);

} // namespace ludora
