#include "ludora/core/records/LDFriendRequestInternal.h"

namespace ludora {

const LDRecordTable& LDFriendRequestInternal::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable()
                                                     .field("playerID", &LDFriendRequestInternal::playerID)
                                                     .field("date", &LDFriendRequestInternal::date)
                                                     .field("message", &LDFriendRequestInternal::message)
                                                     .field("email", &LDFriendRequestInternal::email));
    return *table;
}

} // namespace ludora
