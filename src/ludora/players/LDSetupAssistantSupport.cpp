#include "ludora/players/LDSetupAssistantSupport.h"

#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/players/requests/LDSetupAccountRequest.h"

namespace ludora {

std::optional<std::string> _ldAuthenticatedPlayerID() {
    char text[1024] = {};
    LDSendGetAuthenticatedPlayerID(LDDataRequest::requestPort(), text); // a failed call leaves the text empty
    text[sizeof text - 1] = 0;
    if (text[0] == 0)
        return std::nullopt;
    return std::string(text);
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
