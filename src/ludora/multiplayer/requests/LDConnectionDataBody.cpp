#include "ludora/multiplayer/requests/LDConnectionDataBody.h"

#include "ludora/peer/LDConnection.h"

namespace ludora {

void LDAddConnectionData(SysDictionary& body, const std::optional<SysData>& connectionData, bool withBlobType) {
    if (!connectionData) {
        body["self-nat-ip"] = SysData(std::vector<std::uint8_t>(4, 0));
        body["self-blob"] = SysData();
        body["blob-type"] = 0;
        return;
    }
    body["self-blob"] = *connectionData;
    body["self-nat-ip"] = LDConnection::externalAddressForSelfConnectionData(connectionData);
    if (withBlobType)
        body["blob-type"] = 1;
}

} // namespace ludora
