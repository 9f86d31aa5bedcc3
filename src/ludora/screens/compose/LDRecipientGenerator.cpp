/*
 * Makes compose recipients in two ways: from a finished address, and from a search of the contacts
 * store. A search runs once for each searched property and appends its matches, regrouping
 * neighbours of the same name with composeRecipientSort. The search store is opened on first need
 * and kept until destruction, while an address lookup opens and closes a store of its own.
 */
#include "ludora/screens/compose/LDRecipientGenerator.h"

#include "ludora/host/base/SysString.h"

#include <algorithm>

namespace ludora {

namespace {

/// The raw label of the person's telephone entry with the recipient's value identifier.
std::optional<std::string> phoneLabel(const LDComposeRecipient& recipient) {
    if (!recipient.record() || !recipient.record()->phones)
        return std::nullopt;
    if (const SysContactValue* entry = recipient.record()->phones->entryWithIdentifier(recipient.identifier()))
        return entry->label;
    return std::nullopt;
}

} // namespace

// A mobile label against a home label gives -1, and the reverse gives 1. Two mobiles get past both
// tests and tie on their equal texts. Labels are compared as localized text, so the order can
// change with the language.
int composeRecipientSort(const LDComposeRecipient& a, const LDComposeRecipient& b) {
    auto labelA = phoneLabel(a), labelB = phoneLabel(b);
    const bool mobileA = labelA == SysContactMobileLabel, mobileB = labelB == SysContactMobileLabel;
    if (mobileA && !mobileB)
        return -1;
    if (mobileB && !mobileA)
        return 1;
    // Zero even if b has a label: the sort below asks whether one goes before the other, and the
    // call with the two swapped answers -1, which puts the labelled one first.
    if (!labelA)
        return 0;
    // Only b without a label: a labelled entry goes first.
    if (!labelB)
        return -1;
    return SysStringLocalizedCaseInsensitiveCompare(SysContactLocalizedLabel(*labelA),
                                                    SysContactLocalizedLabel(*labelB));
}

LDRecipientGenerator::~LDRecipientGenerator() {
    if (_addressBook)
        _addressBook->close();
}

bool LDRecipientGenerator::generates(SysContactProperty property) const {
    return _generateContactPropertyTypes &&
           std::find(_generateContactPropertyTypes->begin(), _generateContactPropertyTypes->end(), property) !=
               _generateContactPropertyTypes->end();
}

// Text with an @ becomes an e-mail recipient if that property may be generated. Other text, or an
// address when e-mail is not allowed, falls through to instant messaging, and to null when that is
// not allowed either.
Ref<LDComposeRecipient> LDRecipientGenerator::recipientWithAddress(const std::string& address) {
    if (generates(SysContactProperty::email) && address.find('@') != std::string::npos) {
        // A store that cannot be opened counts as one that knows nobody: the typed address still
        // becomes a recipient.
        if (Ref<SysContactStore> store = SysContactStore::open()) {
            auto found = store->personForEmailAddress(address);
            // Closed before the result is tested, so that both outcomes leave no store open; the
            // match holds its own reference to the person.
            store->close();
            if (found)
                return make<LDComposeRecipient>(found->person, found->person->recordID, SysContactProperty::email,
                                                found->identifier, address);
        }
        return LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::email, address);
    }
    if (generates(SysContactProperty::instantMessage))
        return LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::instantMessage, address);
    return nullptr;
}

std::vector<Ref<LDComposeRecipient>> LDRecipientGenerator::resultsForText(std::string_view text) {
    std::vector<Ref<LDComposeRecipient>> results;
    // A failed open leaves the field null, so the next search tries again, and this one returns an
    // empty list.
    if (!_addressBook)
        _addressBook = SysContactStore::open();
    if (!_addressBook)
        return results;
    for (SysContactProperty property : _searchContactPropertyTypes)
        _appendSearchResultsIdentifiersContactPropertyTypeToArray(_addressBook->peopleMatchingText(text, property),
                                                                  property, results);
    return results;
}

// Relies on people of one name being neighbours in the matches. For Ann, Bob (home), Bob (mobile),
// Cy, the second Bob takes the first back out of the list, the pair is sorted with the mobile
// first, and Cy follows: Ann, Bob (mobile), Bob (home), Cy.
void LDRecipientGenerator::_appendSearchResultsIdentifiersContactPropertyTypeToArray(
    const std::vector<SysContactMatch>& matches, SysContactProperty property,
    std::vector<Ref<LDComposeRecipient>>& output) {
    const SysContactSortOrdering ordering = SysContactStore::defaultSortOrdering();
    auto sameName = [ordering](const SysContactPerson& a, const SysContactPerson& b) {
        return SysContactStore::compareNames(a, b, ordering) == 0;
    };
    auto recipientAt = [&](std::size_t index) {
        return recipientWithRecordPropertyIdentifier(matches[index].person, property, matches[index].identifier);
    };
    std::vector<Ref<LDComposeRecipient>> ordered;
    Ref<SysContactPerson> remembered;
    for (std::size_t index = 0; index < matches.size(); ++index) {
        auto recipient = recipientAt(index);
        if (remembered && sameName(*remembered, *matches[index].person)) {
            // A run of people with one name: ordered among themselves by their labels.
            std::vector<Ref<LDComposeRecipient>> group{ordered.back(), recipient};
            ordered.pop_back();
            while (index + 1 < matches.size() && sameName(*matches[index + 1].person, *remembered))
                group.push_back(recipientAt(++index));
            // Stable, so that recipients whose labels tie keep the store's order.
            std::stable_sort(group.begin(), group.end(),
                             [](const auto& a, const auto& b) { return composeRecipientSort(*a, *b) < 0; });
            ordered.insert(ordered.end(), group.begin(), group.end());
            // The inner loop has used up the whole run, so the next match has another name and
            // starts afresh.
            remembered = nullptr;
        } else {
            ordered.push_back(recipient);
            remembered = matches[index].person;
        }
    }
    output.insert(output.end(), ordered.begin(), ordered.end());
}

} // namespace ludora
