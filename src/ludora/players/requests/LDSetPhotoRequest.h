#pragma once

#include "ludora/players/requests/LDSetPlayerDataRequest.h"

namespace ludora {

/// Sets the whole photo (JPEG data).
class LDSetPhotoRequest : public LDSetPlayerDataRequest {
public:
    std::optional<SysData> image;

    std::string key() const override { return "ld-set-profile-image"; }
    std::optional<SysDictionary> request() const override {
        SysDictionary body;
        if (image) {
            body["image-data"] = *image;
            body["content-type"] = "image/jpeg";
        }
        return body;
    }
};

} // namespace ludora
