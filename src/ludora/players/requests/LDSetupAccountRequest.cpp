#include "ludora/players/requests/LDSetupAccountRequest.h"

#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/host/base/SysFormat.h"

namespace ludora {

std::string LDSetupAccountRequest::description() const {
    SysDictionary hidden;
    if (parameters)
        for (const auto& [name, value] : *parameters)
            hidden[name] = LDHiddenSecretText;
    return SysFormat("key: %@\t\theader:%@\trequest:%@", key(), LDDescriptionHidingSecrets(SysValue(header())),
                     SysValue(hidden).description());
}

} // namespace ludora
