#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/host/base/SysURL.h"

namespace ludora {

/// Loads a picture by address through arenad, which serves it itself. Needs no sign-in. The answer's
/// result is the decoded picture (a SysImage), or none when arenad sent no bytes or bytes that are no
/// picture.
class LDLoadImageRequest : public LDDataRequest {
public:
    std::optional<SysURL> url;

    std::string key() const override { return "LDLoadImageRequest"; }
    /// The base header and "header-url", the address, when one is set.
    std::optional<SysDictionary> header() const override;
    std::optional<SysDictionary> request() const override { return std::nullopt; }
    bool authenticationRequired() const override { return false; }
    /// Decodes the picture off the main thread, as the answer is read.
    Ref<LDResponse> demarshalResponseData(const std::optional<SysData>& data) override;
};

} // namespace ludora
