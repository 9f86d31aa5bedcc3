#pragma once

// The bytes of a notice socket (SysDistributedNotificationCenter): frames of a
// 4-byte little-endian length and a dictionary in the binary form. The
// listener's first frame is its greeting {"version": 1, "bundle-id": text};
// every frame of the daemon is a notice {"name": text, "userInfo": dictionary}.

#include "ludora/host/base/SysValue.h"

#include <optional>

namespace ludora {

/// The largest frame either side accepts.
inline constexpr std::size_t SysNoticeLargestFrame = 16u << 20;
inline constexpr std::int64_t SysNoticeWireVersion = 1;

/// Writes one frame; false when the peer is gone (never SIGPIPE).
bool SysNoticeWriteFrame(int socket, const SysDictionary& body);
/// Reads one frame; none when the peer is gone or sent what is no such frame.
std::optional<SysDictionary> SysNoticeReadFrame(int socket);

} // namespace ludora
