// Pictures: the player's photo, in the sizes that the library renders and whole.

#include "ArenetOperations.h"
#include "ArenetPictures.h"
#include "ArenetRecords.h"
#include "ArenetService.h"

#include <algorithm>
#include <map>

namespace ludora::arenet {

namespace {

constexpr const char* wholePhoto = "original";

std::optional<ArenetPicture> pictureOf(const SysValue& value) {
    const SysData* data = value.data();
    if (!data || data->empty())
        return std::nullopt;
    auto type = ArenetPictures::contentTypeOf(data->bytes);
    if (!type)
        return std::nullopt;
    return ArenetPicture{*type, data->bytes};
}

bool isPhotoSize(const std::string& size) {
    for (const char* known : ArenetPhotoSizes)
        if (size == known)
            return true;
    return false;
}

// Stores the photo's renderings and tells the player's devices, and friends', which URLs are no longer
// the photo.
ArenetAnswer storePhotos(ArenetCall& call, const std::map<std::string, ArenetPicture>& renderings, bool whole) {
    ArenetService& service = call.service;
    ArenetDatabase& database = service.database();
    std::lock_guard guard(database.lock());
    auto before = ArenetRecords::photos(service, call.caller().id);
    database.transaction([&] {
        // A new whole photo stands for every size, until renderings of it come.
        if (whole)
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

ArenetAnswer cachePhotos(ArenetCall& call) {
    if (call.caller().isUnderage())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "an underage player cannot change the photo");
    const SysValue* images = call.field("images");
    if (!images || !images->dictionary() || images->dictionary()->empty())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "images must map photo sizes to pictures");
    std::map<std::string, ArenetPicture> renderings;
    for (const auto& [size, value] : *images->dictionary()) {
        if (!isPhotoSize(size))
            return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "unknown photo size " + size);
        auto picture = pictureOf(value);
        if (!picture)
            return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the " + size + " photo is no JPEG or PNG");
        renderings.emplace(size, std::move(*picture));
    }
    return storePhotos(call, renderings, false);
}

ArenetAnswer setProfileImage(ArenetCall& call) {
    if (call.caller().isUnderage())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "an underage player cannot change the photo");
    const SysValue* image = call.field("image-data");
    auto picture = image ? pictureOf(*image) : std::nullopt;
    if (!picture)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "image-data must be a JPEG or PNG picture");
    return storePhotos(call, {{wholePhoto, std::move(*picture)}}, true);
}

} // namespace ludora::arenet
