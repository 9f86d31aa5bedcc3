#include "ludora/players/LDAddressBook.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"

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

} // namespace ludora
