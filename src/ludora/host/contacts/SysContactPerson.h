#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/contacts/SysContactMultiValue.h"
#include "ludora/host/contacts/SysContactProperty.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

/// One person of the contacts store. A person made here is blank and belongs to no store (record
/// identifier -1); a store's people keep their values after the store is closed.
class SysContactPerson : public SysObject {
public:
    /// The person's number in its store; -1 for a person of no store.
    std::int32_t recordID = -1;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    /// The name as the card spells it whole, used when it gives no first or last name.
    std::optional<std::string> formattedName;
    /// The multi-valued properties: none when the person has no such property, which differs from
    /// a property without values.
    std::optional<SysContactMultiValue> emails;
    std::optional<SysContactMultiValue> phones;
    std::optional<SysContactMultiValue> instantMessages;

    /// The values of a multi-valued property; none for a property the person lacks or one of a single text.
    const std::optional<SysContactMultiValue>& valuesForProperty(SysContactProperty property) const;
    /// The text of a single-valued property (first or last name), or none.
    const std::optional<std::string>& textForProperty(SysContactProperty property) const;

    /// The name to show: first and last name in the order the user reads names, or the card's whole
    /// name; none when the person has no name.
    std::optional<std::string> compositeName() const;

    /// The person's names and addresses, for logs.
    std::string description() const override;
};

} // namespace ludora
