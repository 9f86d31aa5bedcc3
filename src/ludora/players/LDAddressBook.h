#pragma once

#include "ludora/host/base/SysObject.h"

#include <optional>
#include <string>

namespace ludora {

/// The library's view of the host contacts store.
class LDAddressBook : public SysObject {
public:
    static Ref<LDAddressBook> sharedAddressBook();

    /// "First Last" in the user's language, the one part that has text, or none.
    static std::optional<std::string> fullNameWithFirstNameLastName(const std::optional<std::string>& firstName,
                                                                    const std::optional<std::string>& lastName);
};

} // namespace ludora
