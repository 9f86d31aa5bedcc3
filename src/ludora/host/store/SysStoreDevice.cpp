#include "ludora/host/store/SysStoreDevice.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/store/SysStoreFolder.h"

namespace ludora {

namespace {

std::optional<std::string> accountText(std::string_view key) {
    std::optional<SysValue> account = SysStoreReadFile("account.json");
    if (!account)
        return std::nullopt;
    const SysValue* value = (*account)[key];
    if (!value || !value->string() || value->string()->empty())
        return std::nullopt;
    return *value->string();
}

} // namespace

Ref<SysStoreDevice> SysStoreDevice::currentDevice() {
    static auto* device = new Ref<SysStoreDevice>(make<SysStoreDevice>());
    return *device;
}

std::optional<std::string> SysStoreDevice::activeAccountName() const {
    return accountText("accountName");
}

std::optional<std::string> SysStoreDevice::storeFrontIdentifier() const {
    std::lock_guard guard(_lock);
    return _storeFront;
}

std::optional<std::string> SysStoreDevice::softwareLibraryIdentifier() const {
    return accountText("softwareLibrary");
}

void SysStoreDevice::loadStoreFrontWithCompletionHandler(StoreFrontHandler handler) {
    auto device = self<SysStoreDevice>();
    SysQueue::global()->async([device, handler = std::move(handler)] {
        std::optional<std::string> storeFront = accountText("storeFront");
        Ref<SysError> error;
        {
            std::lock_guard guard(device->_lock);
            if (storeFront)
                device->_storeFront = storeFront;
            else if (!device->_storeFront)
                error = SysError::make(SysStoreErrorDomain, SysStoreErrorUnavailable);
        }
        if (handler)
            handler(error);
    });
}

} // namespace ludora
