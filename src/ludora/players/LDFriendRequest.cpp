#include "ludora/players/LDFriendRequest.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

std::string LDFriendRequest::description() const {
    return SysObject::description() + SysFormat("msg: \"%@\"\tplayerID:%@", message(), playerID());
}

} // namespace ludora
