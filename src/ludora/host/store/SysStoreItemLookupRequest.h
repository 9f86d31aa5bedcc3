#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/store/SysStoreItem.h"

#include <mutex>
#include <vector>

namespace ludora {

class SysStoreItemLookupRequest;

/// Told how a look-up ended, on a thread of the store client's. Exactly one of
/// the two is called for a started request, and neither once it was cancelled.
class SysStoreItemLookupRequestDelegate {
public:
    virtual ~SysStoreItemLookupRequestDelegate() = default;
    virtual void itemLookupRequestDidFindItems(const Ref<SysStoreItemLookupRequest>& request,
                                               const std::vector<Ref<SysStoreItem>>& items) = 0;
    virtual void requestDidFailWithError(const Ref<SysStoreItemLookupRequest>& request, const Ref<SysError>& error) = 0;
};

/// Looks up items of the store's catalogue ("catalogue.json" in the store
/// folder: an array of items in the form of `SysStoreItem::itemFromEntry`) by
/// their store identifiers. A missing catalogue is a store that cannot be
/// reached; identifiers that it does not list are simply not found.
class SysStoreItemLookupRequest : public SysObject {
public:
    /// The identifiers to look up: one whole number or an array of them.
    void setStoreIdentifierParameter(SysValue identifiers);
    /// Held weakly; set before `start`.
    void setDelegate(std::weak_ptr<SysStoreItemLookupRequestDelegate> delegate);
    /// Starts the look-up on a global queue. A request starts once.
    void start();
    /// No delegate call starts after this returns.
    void cancel();

private:
    void run();
    std::vector<std::int64_t> identifiers() const;

    mutable std::recursive_mutex _lock; // held while the delegate is told, so that `cancel` waits for that call
    SysValue _identifiers;
    std::weak_ptr<SysStoreItemLookupRequestDelegate> _delegate;
    bool _started = false;
    bool _cancelled = false;
};

} // namespace ludora
