#pragma once

#include "ludora/host/contacts/SysContactPerson.h"

#include <memory>
#include <string>
#include <vector>

namespace ludora {

/// How a condition compares a stored value with its own.
enum class SysContactComparison : std::int32_t {
    Equal = 0,
    /// Equal when letter case is ignored (the host's code 3).
    EqualCaseInsensitive = 3,
};

/// A condition on people of the contacts store.
class SysContactPredicate : public SysObject {
public:
    virtual bool matches(const SysContactPerson& person) const = 0;
};

} // namespace ludora
