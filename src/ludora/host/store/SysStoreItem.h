#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

/// One item of the store's catalogue, as a look-up found it.
class SysStoreItem : public SysObject {
public:
    SysStoreItem(std::int64_t storeIdentifier, std::optional<std::string> title,
                 std::optional<SysDate> expirationDate = std::nullopt)
        : _storeIdentifier(storeIdentifier)
        , _title(std::move(title))
        , _expirationDate(expirationDate) {}

    /// The item from a catalogue entry: {"storeIdentifier": 4711, "title": "…", "expirationDate": seconds since
    /// 1970}; none when the entry has no whole-number identifier.
    static Ref<SysStoreItem> itemFromEntry(const SysValue& entry);

    std::int64_t storeIdentifier() const { return _storeIdentifier; }
    const std::optional<std::string>& title() const { return _title; }
    /// After this moment the item's facts should be looked up again.
    const std::optional<SysDate>& expirationDate() const { return _expirationDate; }

    std::string description() const override;

private:
    std::int64_t _storeIdentifier;
    std::optional<std::string> _title;
    std::optional<SysDate> _expirationDate;
};

} // namespace ludora
