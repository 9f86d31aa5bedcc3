#pragma once

#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/core/records/LDAccountURLResponse.h"

namespace ludora {

/// Reads the addresses of the account pages from the store bag; the handler
/// receives an LDAccountURLResponse.
class LDAccountURLRequest : public LDGetStoreBagValuesRequest {
public:
    LDAccountURLRequest();

    LDResponseClass responseClass() const override { return LDResponseClassOf<LDAccountURLResponse>(); }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
