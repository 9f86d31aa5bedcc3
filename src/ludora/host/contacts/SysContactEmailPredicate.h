#pragma once

#include "ludora/host/contacts/SysContactPredicate.h"

#include <string>

namespace ludora {

/// One e-mail value of the person compares as asked with `value`.
class SysContactEmailPredicate : public SysContactPredicate {
public:
    SysContactEmailPredicate(std::string value, SysContactComparison comparison)
        : _value(std::move(value))
        , _comparison(comparison) {}
    bool matches(const SysContactPerson& person) const override;

private:
    std::string _value;
    SysContactComparison _comparison;
};

} // namespace ludora
