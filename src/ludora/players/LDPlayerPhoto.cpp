// A player's photo, loaded through arenad.

#include "ludora/core/LDErrors.h"
#include "ludora/look/images/LDImageAdditions.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

void LDPlayer::loadPhotoForSizeWithCompletionHandler(std::int32_t size, ImageHandler handler) {
    if (!handler)
        return;
    auto url = photoURLForSize(size);
    auto failed = [] {
        return userErrorForCodeUnderlyingError(LDErrorCode::CommunicationsFailure);
    };
    if (!url) {
        SysQueue::main()->async([handler, failed] { handler(nullptr, failed()); });
        return;
    }
    _ldloadRemoteImageForURLWithCompletionHandler(SysURL::parse(*url), [handler, failed](const Ref<SysImage>& image) {
        handler(image, image ? nullptr : failed());
    });
}

} // namespace ludora
