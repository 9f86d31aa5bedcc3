#pragma once

#include "ludora/core/daemon/LDDaemonMessages.h"

#include <cstdint>

namespace ludora {

class LDDataRequest;

/// Serves the reply port of one round of one request. Every message on the port
/// must carry that round's context; any other is dropped, so a context is never
/// taken for an object of its own.
class LDReplyPortServer final : public LDReplyServerHandlers {
public:
    LDReplyPortServer(Ref<LDDataRequest> request, std::uint64_t context, std::uint64_t round)
        : _request(std::move(request))
        , _context(context)
        , _round(round) {}

    /// Serves one message that arrived on `source` and answers it when it names a
    /// reply port. Nothing happens once `source` no longer serves the request (it
    /// ended, or was sent again on a new port).
    void serve(const SysReceivedMessage& message, const SysPortSource* source);

    SysKernReturn receiveDataResult(SysPortName port, std::uint64_t context, std::optional<SysData> data) override;
    SysKernReturn receiveCancel(SysPortName port, std::uint64_t context) override;
    SysKernReturn receiveShowNetworkIndicator(SysPortName port, std::uint64_t context, std::int32_t show) override;

private:
    const Ref<LDDataRequest> _request;
    const std::uint64_t _context;
    const std::uint64_t _round;
};

} // namespace ludora
