#pragma once

#include "ludora/host/base/SysOperation.h"
#include "ludora/host/contacts/SysContactPredicate.h"
#include "ludora/host/contacts/SysContactStore.h"

#include <vector>

namespace ludora {

class SysContactSearchOperation;

/// Receives the results of a contact search, on the search's thread.
class SysContactSearchOperationDelegate {
public:
    virtual ~SysContactSearchOperationDelegate() = default;
    /// One batch of matches; the last batch of a search that was not cancelled has `moreComing` false,
    /// even when it is empty.
    virtual void searchOperationDidFindMatchesMoreComing(SysContactSearchOperation& operation,
                                                         const std::vector<Ref<SysContactPerson>>& matches,
                                                         bool moreComing) = 0;
};

/// Finds the people of a store that meet a condition, in batches and in store order. Started by a
/// queue, it never runs inside the call that queues it. The delegate is not owned: the caller keeps
/// it alive until the search has finished. Once cancelled it reports nothing more.
class SysContactSearchOperation : public SysOperation {
public:
    SysContactSearchOperation(Ref<SysContactPredicate> predicate, Ref<SysContactStore> store,
                              WeakRef<SysContactSearchOperationDelegate> delegate)
        : _predicate(std::move(predicate))
        , _store(std::move(store))
        , _delegate(std::move(delegate)) {}

    /// A condition on the values of `property`; none for a property that has no values to compare.
    static Ref<SysContactPredicate> personPredicateForValue(SysContactProperty property, std::string value,
                                                            SysContactComparison comparison);
    /// A condition on the person's name (see `SysContactStore::nameMatchesText`); none for a text without words.
    static Ref<SysContactPredicate> personPredicateForNameLike(std::string text);

    void setPredicate(Ref<SysContactPredicate> predicate) { _predicate = std::move(predicate); }

    /// At most this many people in one batch.
    static constexpr std::size_t kBatchSize = 16;

    void main() override;

private:
    Ref<SysContactPredicate> _predicate;
    Ref<SysContactStore> _store;
    WeakRef<SysContactSearchOperationDelegate> _delegate;
};

} // namespace ludora
