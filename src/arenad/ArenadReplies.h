#pragma once

// The messages arenad sends, laid out as the library expects them.

#include "ludora/host/ports/SysPort.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ludora::arenad {

/// 67100: the client's request port, as a send right.
std::vector<std::uint8_t> rendezvousReply(SysPortName replyPort, SysPortName requestPort);
/// The 36-byte error form of a reply: header, record, a return code that is not 0.
std::vector<std::uint8_t> errorReply(SysPortName replyPort, std::int32_t id, SysKernReturn code);
/// 66101: a 32-bit answer.
std::vector<std::uint8_t> integerReply(SysPortName replyPort, std::int32_t id, std::int32_t value);
/// 66102 and 66103: a text of at most 1023 bytes, sent with its terminating zero.
std::vector<std::uint8_t> textReply(SysPortName replyPort, std::int32_t id, std::string_view text);
/// 67000 on a request's reply port: the answer archive (its bytes go out of line) and the request's context.
std::vector<std::uint8_t> dataResult(SysPortName replyPort, std::uint64_t context, std::size_t length);

} // namespace ludora::arenad
