#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/core/records/LDStoreBagResponse.h"

namespace ludora {

/// Reads values of the service's store bag, which arenad serves itself. Needs no
/// sign-in. The answer is an LDStoreBagResponse whose result maps each asked key
/// to its value.
class LDGetStoreBagValuesRequest : public LDDataRequest {
public:
    /// The store-bag keys to read (texts); none sends no key list.
    std::optional<SysArray> keys;

    std::string key() const override { return "LDGetStoreBagValuesRequest"; }
    std::optional<SysDictionary> header() const override;
    std::optional<SysDictionary> request() const override { return std::nullopt; }
    LDResponseClass responseClass() const override { return LDResponseClassOf<LDStoreBagResponse>(); }
    bool authenticationRequired() const override { return false; }
};

} // namespace ludora
