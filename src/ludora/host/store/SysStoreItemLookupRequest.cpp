/*
 * Runs a catalogue look-up away from the caller's thread. `start` queues `run` on a global queue;
 * `run` reads the catalogue file, keeps the entries whose identifier was asked for, and reports
 * them or an error to the delegate. The lock guards the parameters and the two flags, but is not
 * held while the file is read. The identifiers are taken when `run` begins, the delegate and the
 * cancel flag only when it ends.
 */
#include "ludora/host/store/SysStoreItemLookupRequest.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/store/SysStoreFolder.h"

#include <algorithm>

namespace ludora {

void SysStoreItemLookupRequest::setStoreIdentifierParameter(SysValue identifiers) {
    std::lock_guard guard(_lock);
    _identifiers = std::move(identifiers);
}

void SysStoreItemLookupRequest::setDelegate(std::weak_ptr<SysStoreItemLookupRequestDelegate> delegate) {
    std::lock_guard guard(_lock);
    _delegate = std::move(delegate);
}

void SysStoreItemLookupRequest::start() {
    {
        std::lock_guard guard(_lock);
        if (_started || _cancelled)
            return;
        _started = true;
    }
    // The queued block holds its own reference, so the request outlives a caller that drops it
    // right after `start`.
    auto request = self<SysStoreItemLookupRequest>();
    SysQueue::global()->async([request] { request->run(); });
}

void SysStoreItemLookupRequest::cancel() {
    std::lock_guard guard(_lock);
    _cancelled = true;
}

std::vector<std::int64_t> SysStoreItemLookupRequest::identifiers() const {
    std::lock_guard guard(_lock);
    std::vector<std::int64_t> wanted;
    auto add = [&wanted](const SysValue& value) {
        // Values of other kinds are passed over, so a text or null parameter yields an empty list,
        // and the look-up then finds nothing.
        if (value.kind() == SysValue::Kind::Int || value.kind() == SysValue::Kind::UInt)
            wanted.push_back(value.int64Value());
    };
    if (const SysArray* list = _identifiers.array())
        std::for_each(list->begin(), list->end(), add);
    else
        add(_identifiers);
    return wanted;
}

void SysStoreItemLookupRequest::run() {
    std::vector<std::int64_t> wanted = identifiers();
    std::optional<SysValue> catalogue = SysStoreReadFile("catalogue.json");
    Ref<SysError> error;
    std::vector<Ref<SysStoreItem>> found;
    if (!catalogue)
        error = SysError::make(SysStoreErrorDomain, SysStoreErrorUnavailable);
    else if (!catalogue->array())
        error = SysError::make(SysStoreErrorDomain, SysStoreErrorCorrupt);
    else
        for (const SysValue& entry : *catalogue->array()) {
            Ref<SysStoreItem> item = SysStoreItem::itemFromEntry(entry);
            // Items come out in catalogue order, not in the order asked for.
            if (item && std::find(wanted.begin(), wanted.end(), item->storeIdentifier()) != wanted.end())
                found.push_back(std::move(item));
        }

    auto request = self<SysStoreItemLookupRequest>();
    // The mutex is recursive, so the delegate may call `cancel` from within its callback without
    // blocking itself.
    std::lock_guard guard(_lock);
    auto delegate = _delegate.lock();
    if (_cancelled || !delegate)
        return;
    if (error)
        delegate->requestDidFailWithError(request, error);
    else
        delegate->itemLookupRequestDidFindItems(request, found);
}

} // namespace ludora
