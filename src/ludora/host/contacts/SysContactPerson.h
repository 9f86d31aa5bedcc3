#pragma once

#include "ludora/host/base/SysObject.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One person of the contacts store.
class SysContactPerson : public SysObject {
public:
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    /// The e-mail property: none when the person has no such property, which differs from a
    /// property without values.
    std::optional<std::vector<std::string>> emails;

    /// The person's names and addresses, for logs.
    std::string description() const override;
};

} // namespace ludora
