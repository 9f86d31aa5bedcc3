#pragma once

#include "ludora/core/records/LDPlayerEmailInternal.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/contacts/SysContactPredicate.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class SysContactPerson;

/// The library's view of the host contacts store: names of people by e-mail
/// address, and the joining of first and last names.
class LDAddressBook : public SysObject {
public:
    using NamesHandler =
        std::function<void(const std::optional<std::string>& firstName, const std::optional<std::string>& lastName)>;

    static Ref<LDAddressBook> sharedAddressBook();

    /// "First Last" in the user's language, the one part that has text, or none.
    static std::optional<std::string> fullNameWithFirstNameLastName(const std::optional<std::string>& firstName,
                                                                    const std::optional<std::string>& lastName);

    /// The queue that runs contact searches one at a time, made on first use.
    Ref<SysQueue> searchQueue();
    void setSearchQueue(Ref<SysQueue> queue) { _searchQueue = std::move(queue); }

    /// The names of the first person of the contacts who has one of the addresses, on the main queue.
    /// Without addresses, or when the contacts cannot be opened: (none, none) at once, on this thread.
    /// When no entry has an address, the handler is not called.
    void acquireNamesForEmailAddressesCompletionHandler(const std::vector<Ref<LDPlayerEmailInternal>>& emails,
                                                        NamesHandler handler);
    /// The condition that finds people with one of the addresses; none when no entry has one.
    static Ref<SysContactPredicate>
    _emailSearchPredicateForEmails(const std::vector<Ref<LDPlayerEmailInternal>>& emails);

private:
    Ref<SysQueue> _searchQueue;
};

/// Every e-mail value of the person, in the store's order; empty when it has none.
std::vector<std::string> LDEmailsFromContactRecord(const SysContactPerson& person);

} // namespace ludora
