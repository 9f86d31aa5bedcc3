#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

/// Tells the daemon that an account page changed the account's details; on
/// success the local player's record takes the ones given.
class LDAccountEditedRequest : public LDDataRequest {
public:
    std::optional<std::string> alias;
    std::optional<std::string> accountName;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;

    std::optional<SysDictionary> request() const override;
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
};

} // namespace ludora
