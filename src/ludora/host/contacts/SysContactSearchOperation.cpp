/*
 * Builds search conditions and runs a search over a store's people. Matches are collected in store
 * order and handed to the delegate in full batches, followed by one closing report. Cancellation
 * is checked for each person and again before each report.
 */
#include "ludora/host/contacts/SysContactSearchOperation.h"

#include "ludora/host/base/SysString.h"

namespace ludora {

Ref<SysContactPredicate> SysContactSearchOperation::personPredicateForValue(SysContactProperty property,
                                                                            std::string value,
                                                                            SysContactComparison comparison) {
    if (property == SysContactProperty::none)
        return nullptr;
    return make<SysContactValuePredicate>(property, std::move(value), comparison);
}

Ref<SysContactPredicate> SysContactSearchOperation::personPredicateForNameLike(std::string text) {
    // Refused here because a text without words could match nobody.
    if (SysStringWords(text).empty())
        return nullptr;
    return make<SysContactNamePredicate>(std::move(text));
}

void SysContactSearchOperation::main() {
    auto report = [this](const std::vector<Ref<SysContactPerson>>& matches, bool moreComing) {
        if (isCancelled())
            return;
        // The lock holds a strong reference for the length of the call.
        if (auto delegate = _delegate.lock())
            delegate->searchOperationDidFindMatchesMoreComing(*this, matches, moreComing);
    };
    std::vector<Ref<SysContactPerson>> batch;
    // Without a store or a condition the search still sends its closing report, with no matches.
    // The loop walks the copy that `people` returns, so closing the store meanwhile does not
    // disturb it.
    if (_store && _predicate)
        for (const auto& person : _store->people()) {
            if (isCancelled())
                return;
            if (!_predicate->matches(*person))
                continue;
            batch.push_back(person);
            if (batch.size() == kBatchSize) {
                report(batch, true);
                // The same vector is used again, so a delegate that wants to keep the matches must
                // copy them during the call.
                batch.clear();
            }
        }
    // With 32 matches and batches of 16, both full batches say more is coming and this last report
    // is empty.
    report(batch, false);
}

} // namespace ludora
