#pragma once

// What arenad does for each data request: the handler named by the header's
// "header-key" makes the answer.

#include "ludora/core/records/LDResponse.h"
#include "ludora/host/ports/SysPort.h"

#include <functional>
#include <map>
#include <string>
#include <sys/types.h>

namespace ludora::arenad {

/// Who sent a request.
struct ArenadClient {
    pid_t processID = 0;
    SysPortClientIdentity identity;
};

class ArenadDispatch {
public:
    using Handler = std::function<Ref<LDResponse>(const SysDictionary& header, const std::optional<SysValue>& body,
                                                  const ArenadClient& client)>;

    /// The daemon's handlers, by request key.
    static const ArenadDispatch& shared();

    /// The archived answer to one request's header and body bytes. Every request
    /// gets one: unreadable headers and unknown keys get an error answer.
    SysData answer(const SysData& header, const SysData& body, const ArenadClient& client) const;

private:
    ArenadDispatch();
    std::map<std::string, Handler, std::less<>> _handlers;
};

} // namespace ludora::arenad
