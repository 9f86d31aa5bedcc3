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
    /// 1970, and optionally "artistName", "priceText", "userRatingCount" and "averageUserRating" (0 to 1)};
    /// none when the entry has no whole-number identifier.
    static Ref<SysStoreItem> itemFromEntry(const SysValue& entry);

    std::int64_t storeIdentifier() const { return _storeIdentifier; }
    const std::optional<std::string>& title() const { return _title; }
    /// After this moment the item's facts should be looked up again.
    const std::optional<SysDate>& expirationDate() const { return _expirationDate; }

    /// What a store row shows of the item, when the catalogue gives it.
    const std::optional<std::string>& artistName() const { return _artistName; }
    void setArtistName(std::optional<std::string> name) { _artistName = std::move(name); }
    /// The price as the store writes it ("Free", "0,99 €").
    const std::optional<std::string>& priceText() const { return _priceText; }
    void setPriceText(std::optional<std::string> text) { _priceText = std::move(text); }
    std::int64_t userRatingCount() const { return _userRatingCount; }
    void setUserRatingCount(std::int64_t count) { _userRatingCount = count; }
    /// From 0 to 1: the part of the full row of stars.
    double averageUserRating() const { return _averageUserRating; }
    void setAverageUserRating(double rating) { _averageUserRating = rating; }

    std::string description() const override;

private:
    std::int64_t _storeIdentifier;
    std::optional<std::string> _title;
    std::optional<SysDate> _expirationDate;
    std::optional<std::string> _artistName;
    std::optional<std::string> _priceText;
    std::int64_t _userRatingCount = 0;
    double _averageUserRating = 0;
};

} // namespace ludora
