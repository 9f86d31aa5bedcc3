#include "ludora/host/contacts/SysContactSearchOperation.h"

namespace ludora {

void SysContactSearchOperation::main() {
    auto report = [this](const std::vector<Ref<SysContactPerson>>& matches, bool moreComing) {
        if (auto delegate = _delegate.lock())
            delegate->searchOperationDidFindMatchesMoreComing(*this, matches, moreComing);
    };
    std::vector<Ref<SysContactPerson>> batch;
    if (_store && _predicate)
        for (const auto& person : _store->people()) {
            if (isCancelled())
                return;
            if (!_predicate->matches(*person))
                continue;
            batch.push_back(person);
            if (batch.size() == kBatchSize) {
                report(batch, true);
                batch.clear();
            }
        }
    if (!isCancelled())
        report(batch, false);
}

} // namespace ludora
