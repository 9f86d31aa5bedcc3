// Pictures: the player's photo, which the service renders in every size that devices show.

#include "ArenetOperations.h"
#include "ArenetPhotoRenderer.h"
#include "ArenetPictures.h"
#include "ArenetRecords.h"
#include "ArenetService.h"

#include <algorithm>
#include <map>

namespace ludora::arenet {

namespace {

// Stores the photo's renderings and tells the player's devices, and friends', which URLs are no longer
// the photo.
ArenetAnswer storePhotos(ArenetCall& call, const std::map<std::string, ArenetPicture>& renderings) {
    ArenetService& service = call.service;
    ArenetDatabase& database = service.database();
    std::lock_guard guard(database.lock());
    auto before = ArenetRecords::photos(service, call.caller().id);
    database.transaction([&] {
        database.prepare("DELETE FROM photos WHERE account = ?").with(call.caller().id).run();
        for (const auto& [size, picture] : renderings)
            database
                .prepare("INSERT INTO photos (account, size, picture) VALUES (?, ?, ?) ON CONFLICT (account, size) "
                         "DO UPDATE SET picture = excluded.picture")
                .with(call.caller().id, size, ArenetPictures::store(database, picture))
                .run();
    });
    auto after = ArenetRecords::photos(service, call.caller().id);
    SysValue current = after ? SysValue(*after) : SysValue();
    SysArray changed;
    if (before)
        for (const auto& [size, url] : *before)
            if (const SysValue* now = current[size];
                (!now || !(*now == url)) && std::find(changed.begin(), changed.end(), url) == changed.end())
                changed.push_back(url);
    if (!changed.empty()) {
        SysDictionary userInfo{{"LDPhotosChangedKey", changed}};
        service.push().post(call.caller().id, "LDInvalidatedCacheNotificationName", userInfo);
        for (std::int64_t friendAccount : ArenetRecords::friendsOf(service, call.caller().id))
            service.push().post(friendAccount, "LDInvalidatedCacheNotificationName", userInfo);
    }
    return {};
}

} // namespace

ArenetAnswer setProfileImage(ArenetCall& call) {
    if (call.caller().isUnderage())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "an underage player cannot change the photo");
    const SysValue* image = call.field("image-data");
    const SysData* data = image ? image->data() : nullptr;
    // The photo is decoded and drawn again by the service, so what it hands out is always a plain picture.
    auto renderings = data ? ArenetPhotoRenderer::render(data->bytes) : std::nullopt;
    if (!renderings)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "image-data must be a JPEG or PNG picture");
    return storePhotos(call, *renderings);
}

} // namespace ludora::arenet
