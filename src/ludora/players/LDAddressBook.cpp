#include "ludora/players/LDAddressBook.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/contacts/SysCompoundPredicate.h"
#include "ludora/players/LDContactSearchDelegate.h"

namespace ludora {

Ref<LDAddressBook> LDAddressBook::sharedAddressBook() {
    static auto* shared = new Ref<LDAddressBook>(make<LDAddressBook>());
    return *shared;
}

std::optional<std::string> LDAddressBook::fullNameWithFirstNameLastName(const std::optional<std::string>& firstName,
                                                                        const std::optional<std::string>& lastName) {
    const bool hasFirst = firstName && !firstName->empty();
    const bool hasLast = lastName && !lastName->empty();
    if (hasFirst && hasLast)
        return SysFormat(LDLocalizedString("NAME_FIRST_1_LAST_2_FORMAT"), *firstName, *lastName);
    if (hasFirst)
        return firstName;
    if (hasLast)
        return lastName;
    return std::nullopt;
}

Ref<SysQueue> LDAddressBook::searchQueue() {
    if (!_searchQueue)
        _searchQueue = SysQueue::serial("org.ludora.contact-search");
    return _searchQueue;
}

Ref<SysContactPredicate>
LDAddressBook::_emailSearchPredicateForEmails(const std::vector<Ref<LDPlayerEmailInternal>>& emails) {
    std::vector<Ref<SysContactPredicate>> conditions;
    for (const auto& entry : emails)
        if (entry && entry->address)
            conditions.push_back(make<SysContactValuePredicate>(SysContactProperty::email, *entry->address,
                                                                SysContactComparison::PrefixCaseInsensitive));
    if (conditions.empty())
        return nullptr;
    return SysCompoundPredicate::orPredicateWithSubpredicates(std::move(conditions));
}

void LDAddressBook::acquireNamesForEmailAddressesCompletionHandler(
    const std::vector<Ref<LDPlayerEmailInternal>>& emails, NamesHandler handler) {
    Ref<SysContactStore> store = emails.empty() ? nullptr : SysContactStore::open();
    if (!store) {
        if (handler)
            handler(std::nullopt, std::nullopt);
        return;
    }
    auto condition = _emailSearchPredicateForEmails(emails);
    if (!condition)
        return;
    auto delegate = make<LDContactSearchDelegate>(std::move(handler));
    auto search = make<SysContactSearchOperation>(condition, store, delegate);
    // The work item holds the delegate until the search has run, as the search does not own it.
    searchQueue()->async([search, delegate] { search->start(); });
}

std::vector<std::string> LDEmailsFromContactRecord(const SysContactPerson& person) {
    return person.emails ? person.emails->values() : std::vector<std::string>{};
}

} // namespace ludora
