#pragma once

#include "ludora/host/contacts/SysContactSearchOperation.h"
#include "ludora/players/LDAddressBook.h"

#include <atomic>

namespace ludora {

/// Takes the first named person of a contact search and hands the names over.
class LDContactSearchDelegate : public SysObject, public SysContactSearchOperationDelegate {
public:
    explicit LDContactSearchDelegate(LDAddressBook::NamesHandler handler)
        : _completionHandler(std::move(handler)) {}

    void searchOperationDidFindMatchesMoreComing(SysContactSearchOperation& operation,
                                                 const std::vector<Ref<SysContactPerson>>& matches,
                                                 bool moreComing) override;
    /// Calls the handler on the main queue.
    void completedSearchWithFirstNameLastName(const std::optional<std::string>& firstName,
                                              const std::optional<std::string>& lastName);

    bool gotOne() const { return _gotOne; }

private:
    LDAddressBook::NamesHandler _completionHandler;
    std::atomic<bool> _gotOne{false};
};

} // namespace ludora
