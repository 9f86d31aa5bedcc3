#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Ends this device's match search for the game. Sent without a handler; it
/// keeps its place in line with the searches, so that it never overtakes the
/// search it ends nor reaches the one after it.
class LDCancelMatchPlayerDataRequest : public LDDataRequest {
public:
    std::string key() const override { return "ld-cancel-match"; }
    bool keepsSendOrder() const override { return true; }
};

} // namespace ludora
