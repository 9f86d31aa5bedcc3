#include "ludora/players/LDSetupAssistantSupport.h"

#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/players/requests/LDSetupAccountRequest.h"

namespace ludora {

std::optional<std::string> _ldAuthenticatedPlayerID() {
    return LDDaemonTextAnswer(LDSendGetAuthenticatedPlayerID, LDDataRequest::requestPort());
}

void _ldSetupAccountWithParamatersCompletionHandler(const SysDictionary& parameters,
                                                    std::function<void(const Ref<SysError>& error)> handler) {
    auto request = make<LDSetupAccountRequest>();
    request->parameters = parameters;
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& response) {
        if (handler)
            handler(response ? response->error : nullptr);
    });
    request->send();
}

} // namespace ludora
