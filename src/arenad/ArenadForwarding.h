#pragma once

// Carrying one "ld-" operation to the service and turning its answer into the
// answer the library expects: the operation's answer class, records made from
// the result's maps, and the service's status mapped by the library's table.

#include "ArenadLink.h"
#include "ArenadRecords.h"

#include "ludora/host/ports/SysPort.h"

#include <optional>
#include <string>
#include <string_view>

namespace ludora::arenad {

/// The largest operation body the service takes; photos may be larger.
inline constexpr std::size_t ArenadLargestBody = 1u << 20;
inline constexpr std::size_t ArenadLargestPhotoBody = 8u << 20;

struct ArenadForwarded {
    Ref<LDResponse> answer;
    /// The service's whole answer map (its extras), empty when none came.
    SysDictionary reply;
    /// The service's status; none when it gave none (unreachable, unreadable).
    std::optional<std::int64_t> status;
    bool unreachable = false;
};

struct ArenadCaller {
    SysPortClientIdentity identity;
    std::string deviceIdentifier;
    /// The device's token; empty sends none.
    std::string token;
};

/// Forwards the operation `key` and builds its answer. Never throws; every path gives an answer.
ArenadForwarded ArenadForward(ArenadLink& link, std::string_view key, const SysDictionary& header,
                              const std::optional<SysValue>& body, const ArenadCaller& caller,
                              const ArenadLink::Sent& sent = nullptr);

/// The error of a service that cannot be reached: -1009 of the URL-loading domain.
Ref<SysError> ArenadUnreachableError(const std::string& reason);
/// The answer of `shape` to a service answer map with HTTP status `httpStatus`.
Ref<LDResponse> ArenadAnswerFromReply(const ArenadAnswerShape& shape, const SysDictionary& reply,
                                      std::optional<std::int64_t>* status);

} // namespace ludora::arenad
