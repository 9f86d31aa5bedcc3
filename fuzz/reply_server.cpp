// Hands outside bytes, as a message that arrived on a request's reply port, to
// the reply server: only well-formed messages reach a handler, and the answer
// always has its fixed shape.
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/host/ports/SysPortWire.h"

#include <cstdlib>

using namespace ludora;

namespace {

class Handlers : public LDReplyServerHandlers {
public:
    SysKernReturn receiveDataResult(SysPortName, std::uint64_t, std::optional<SysData> data) override {
        if (data && data->empty())
            std::abort(); // empty answers come as none
        ++calls;
        return 0;
    }
    SysKernReturn receiveCancel(SysPortName, std::uint64_t) override {
        ++calls;
        return 0;
    }
    SysKernReturn receiveShowNetworkIndicator(SysPortName, std::uint64_t, std::int32_t) override {
        ++calls;
        return 0;
    }
    int calls = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    SysReceivedMessage message{std::vector<std::uint8_t>(bytes, bytes + size)};
    Handlers handlers;
    std::vector<std::uint8_t> answer;
    bool handled = LudoraClient_server(message, answer, handlers);
    if (answer.size() != LDReplyServerLargestAnswer || SysPortLoad32(answer, 4) != LDReplyServerLargestAnswer)
        std::abort();
    auto code = static_cast<SysKernReturn>(SysPortLoad32(answer, 32));
    if (handlers.calls > 1 || (handlers.calls == 1 && (!handled || code != 0)) || (!handled && code != LDMigBadId))
        std::abort();
    return 0;
}
