#include "ludora/host/store/SysStoreItem.h"

#include "ludora/host/base/SysFormat.h"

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
    return make<SysStoreItem>(identifier->int64Value(), std::move(title), expiration);
}

std::string SysStoreItem::description() const {
    return SysObject::description() + SysFormat(" %lld %@", _storeIdentifier, _title);
}

} // namespace ludora
