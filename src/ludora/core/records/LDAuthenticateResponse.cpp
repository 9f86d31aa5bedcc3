#include "ludora/core/records/LDAuthenticateResponse.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDAuthenticateResponse::recordTable() {
    static const auto* table =
        new LDRecordTable(LDRecordTable(LDResponse::recordTable())
                              .field("accountName", &LDAuthenticateResponse::accountName)
                              .field("playerID", &LDAuthenticateResponse::playerID)
                              .field("authToken", &LDAuthenticateResponse::authToken)
                              .field("game", &LDAuthenticateResponse::game)
                              .field("alertDictionary", &LDAuthenticateResponse::alertDictionary)
                              .field("sandboxed", &LDAuthenticateResponse::sandboxed)
                              .field("loginDisabled", &LDAuthenticateResponse::loginDisabled)
                              .field("shouldUsePipelining", &LDAuthenticateResponse::shouldUsePipelining)
                              .field("maxPlayersP2P", &LDAuthenticateResponse::maxPlayersP2P)
                              .field("maxPlayersHosted", &LDAuthenticateResponse::maxPlayersHosted)
                              .field("maxPlayersTurnBased", &LDAuthenticateResponse::maxPlayersTurnBased));
    return *table;
}

std::string LDAuthenticateResponse::description() const {
    return LDRecordClass::description() + SysFormat(" { game: %@@ }", game);
}

} // namespace ludora
