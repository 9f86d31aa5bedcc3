#include "ludora/host/store/SysStoreItem.h"

#include "ludora/host/base/SysFormat.h"

#include <algorithm>
#include <cmath>

namespace ludora {

Ref<SysStoreItem> SysStoreItem::itemFromEntry(const SysValue& entry) {
    const SysValue* identifier = entry["storeIdentifier"];
    if (!identifier || (identifier->kind() != SysValue::Kind::Int && identifier->kind() != SysValue::Kind::UInt))
        return nullptr;
    std::optional<std::string> title;
    if (const SysValue* text = entry["title"]; text && text->string())
        title = *text->string();
    std::optional<SysDate> expiration;
    if (const SysValue* seconds = entry["expirationDate"];
        seconds && seconds->isNumber() && std::isfinite(seconds->doubleValue()))
        expiration = SysDate{seconds->doubleValue()};
    auto item = make<SysStoreItem>(identifier->int64Value(), std::move(title), expiration);
    if (const SysValue* artist = entry["artistName"]; artist && artist->string())
        item->setArtistName(*artist->string());
    if (const SysValue* price = entry["priceText"]; price && price->string())
        item->setPriceText(*price->string());
    if (const SysValue* count = entry["userRatingCount"]; count && count->isNumber() && count->int64Value() > 0)
        item->setUserRatingCount(count->int64Value());
    if (const SysValue* rating = entry["averageUserRating"];
        rating && rating->isNumber() && std::isfinite(rating->doubleValue()))
        item->setAverageUserRating(std::clamp(rating->doubleValue(), 0.0, 1.0));
    return item;
}

std::string SysStoreItem::description() const {
    return SysObject::description() + SysFormat(" %lld %@", _storeIdentifier, _title);
}

} // namespace ludora
