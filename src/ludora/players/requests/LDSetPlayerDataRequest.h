#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// The base of the requests that change the signed-in player's own data.
class LDSetPlayerDataRequest : public LDDataRequest {};

} // namespace ludora
