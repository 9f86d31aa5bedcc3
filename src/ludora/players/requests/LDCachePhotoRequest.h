#pragma once

#include "ludora/players/requests/LDSetPlayerDataRequest.h"

namespace ludora {

/// Hands the daemon the renderings of a new photo: photo key to JPEG data.
class LDCachePhotoRequest : public LDSetPlayerDataRequest {
public:
    std::optional<SysDictionary> images;

    std::optional<SysDictionary> request() const override {
        SysDictionary body;
        if (images)
            body["images"] = *images;
        return body;
    }
};

} // namespace ludora
