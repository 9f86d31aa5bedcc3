/*
 * Gives access to a person's fields by property code and builds the name and log texts from them.
 * Multi-valued and single-text properties have separate lookups, and each answers an empty
 * optional for a property of the other sort, so a caller may try one and then the other.
 */
#include "ludora/host/contacts/SysContactPerson.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

namespace {

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

const std::optional<SysContactMultiValue>& SysContactPerson::valuesForProperty(SysContactProperty property) const {
    // The functions return references, so the empty answer needs an object that outlives the call.
    static const std::optional<SysContactMultiValue> none;
    switch (property) {
    case SysContactProperty::email:
        return emails;
    case SysContactProperty::phone:
        return phones;
    case SysContactProperty::instantMessage:
        return instantMessages;
    default:
        return none;
    }
}

const std::optional<std::string>& SysContactPerson::textForProperty(SysContactProperty property) const {
    static const std::optional<std::string> none;
    switch (property) {
    case SysContactProperty::firstName:
        return firstName;
    case SysContactProperty::lastName:
        return lastName;
    default:
        return none;
    }
}

// Blank names count as missing: a first name of "" with the last name "Lovelace" gives "Lovelace"
// without a leading space. The card's whole name is used only when both parts are missing.
std::optional<std::string> SysContactPerson::compositeName() const {
    if (hasText(firstName) && hasText(lastName))
        return *firstName + " " + *lastName;
    if (hasText(firstName))
        return firstName;
    if (hasText(lastName))
        return lastName;
    if (hasText(formattedName))
        return formattedName;
    return std::nullopt;
}

std::string SysContactPerson::description() const {
    // Stays a default value when the person has no e-mail property, while an empty list becomes an
    // empty array, so the two cases remain distinct.
    SysValue addresses;
    if (emails) {
        auto values = emails->values();
        addresses = SysArray(values.begin(), values.end());
    }
    return SysObject::description() + SysFormat(" %@ %@ %@", firstName, lastName, addresses);
}

} // namespace ludora
