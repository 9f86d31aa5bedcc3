// The local player's photo: made square, rendered at the display sizes, handed
// to arenad, and, once the service has it, shown by the theme's image sources.

#include "ludora/core/LDErrors.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/images/LDImageAdditions.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/requests/LDCachePhotoRequest.h"
#include "ludora/players/requests/LDSetPhotoRequest.h"

#include <map>

namespace ludora {

namespace {

constexpr double kLargestSide = 512;
constexpr double kJPEGQuality = 0.7;

struct PhotoSize {
    const char* key;
    double side; // points
};

/// The display sizes sent to arenad; "pad-detail" on the tablet only.
std::vector<PhotoSize> photoSizes() {
    std::vector<PhotoSize> sizes{
        {LDPhotoNormalKey, 256}, {LDPhotoLeaderboardKey, 28}, {LDPhotoListKey, 38}, {LDPhotoDetailKey, 86}};
    if (SysScreen::isPad())
        sizes.push_back({LDPhotoDetailPadKey, 118});
    return sizes;
}

SysData jpegOf(const Ref<SysImage>& image) {
    return image ? SysData::fromString(image->jpegData(kJPEGQuality)) : SysData();
}

/// The photo as sent: square, at most 512 pixels a side.
Ref<SysImage> squarePhoto(const Ref<SysImage>& image) {
    const auto& pixels = image->dwImage();
    if (pixels->pixelWidth() != pixels->pixelHeight() || pixels->pixelWidth() > kLargestSide ||
        pixels->pixelHeight() > kLargestSide)
        return _ldImageByScalingAndCroppingToSize(image, DwSize{kLargestSide, kLargestSide}, 1.0);
    return image;
}

using Renderings = std::map<std::string, Ref<SysImage>>;

void storeRenderings(const Ref<LDLocalPlayer>& player, const Renderings& renderings) {
    auto theme = LDUITheme::sharedTheme();
    auto store = [&](const char* key, std::int32_t size, LDThemeImageSource source) {
        auto rendering = renderings.find(key);
        auto url = player->photoURLForSize(size);
        if (rendering == renderings.end() || !rendering->second || !url)
            return;
        theme->imageSource(source)->setImageForIdentifierWithCompletionHandler(rendering->second, *url, nullptr);
    };
    const char* detail = SysScreen::isPad() ? LDPhotoDetailPadKey : LDPhotoDetailKey;
    const std::int32_t detailSize = 65538; // any size that is not one of the named ones is the detail size
    store(detail, detailSize, LDThemeImageSource::photoDetailSource);
    store(detail, detailSize, LDThemeImageSource::photoDetailLandscapeSource);
    store(LDPhotoListKey, LDPhotoSizeList, LDThemeImageSource::photoListSource);
    store(LDPhotoLeaderboardKey, LDPhotoSizeLeaderboard, LDThemeImageSource::photoLeaderboardSource);
}

} // namespace

void LDLocalPlayer::setPhotoWithCompletionHandler(const Ref<SysImage>& image, ErrorHandler handler) {
    auto answer = [handler](const Ref<SysError>& error) {
        if (handler)
            SysQueue::main()->async([handler, error] { handler(error); });
    };
    if (!canChangePhoto()) {
        answer(userErrorForCodeUnderlyingError(LDErrorCode::Underage));
        return;
    }
    if (!image) {
        answer(userErrorForCodeUnderlyingError(LDErrorCode::InvalidParameter));
        return;
    }
    auto me = self<LDLocalPlayer>();
    SysQueue::global(SysQueuePriority::High)->async([me, image, answer] {
        auto photo = squarePhoto(image);
        Renderings renderings;
        SysDictionary jpegs;
        for (const auto& size : photoSizes()) {
            auto rendering = _ldImageByScalingToSizeScale(photo, DwSize{size.side, size.side}, 0);
            renderings[size.key] = rendering;
            jpegs[size.key] = jpegOf(rendering);
        }
        auto cache = make<LDCachePhotoRequest>();
        cache->images = std::move(jpegs);
        SysData whole = jpegOf(photo);
        cache->setCompletionBlock([me, answer, renderings, whole](const Ref<LDResponse>& cached) {
            if (cached->error)
                return answer(cached->error);
            // The photo counts as set only once the service has it: a failed upload is reported.
            auto set = make<LDSetPhotoRequest>();
            set->image = whole;
            set->setCompletionBlock([me, answer, renderings](const Ref<LDResponse>& stored) {
                if (stored->error)
                    return answer(stored->error);
                me->loadProfilePiecesWithCompletionHandler(1, [me, answer, renderings](const Ref<SysError>&) {
                    storeRenderings(me, renderings);
                    answer(nullptr);
                });
            });
            set->send();
        });
        cache->send();
    });
}

} // namespace ludora
