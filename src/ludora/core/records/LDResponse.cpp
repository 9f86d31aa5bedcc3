#include "ludora/core/records/LDResponse.h"

#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDResponse::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable()
                                                     .field("error", &LDResponse::error)
                                                     .field("result", &LDResponse::result)
                                                     .field("timeToLive", &LDResponse::timeToLive));
    return *table;
}

std::string LDResponse::description() const {
    return LDRecordClass::description() + SysFormat(" { result: %@, error :%@ }", LDDescriptionHidingSecrets(result),
                                                    LDDescriptionHidingSecrets(error));
}

} // namespace ludora
