#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysObject.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace ludora {

/// The device's side of the store: the signed-in store account and the
/// identifiers that the store gives the device. They come from "account.json"
/// in the store folder, which people and tools edit:
///
///     { "accountName": "kim@example.org", "storeFront": "143441-1,5", "softwareLibrary": "A1B2C3" }
class SysStoreDevice : public SysObject {
public:
    using StoreFrontHandler = std::function<void(const Ref<SysError>& error)>;

    /// The device's one store client, made on first use.
    static Ref<SysStoreDevice> currentDevice();

    /// The name of the store account active on the device now, or none.
    std::optional<std::string> activeAccountName() const;
    /// The store front, once `loadStoreFrontWithCompletionHandler` has found it.
    std::optional<std::string> storeFrontIdentifier() const;
    /// The identifier of the device's software library, read afresh.
    std::optional<std::string> softwareLibraryIdentifier() const;

    /// Finds the device's store front. The handler runs once, on a global queue,
    /// with no error when the store front is now known.
    void loadStoreFrontWithCompletionHandler(StoreFrontHandler handler);

private:
    mutable std::mutex _lock;
    std::optional<std::string> _storeFront;
};

} // namespace ludora
