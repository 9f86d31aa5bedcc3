/*
 * Joins several contact conditions into one that can be used wherever a single condition is
 * expected, including inside another compound.
 */
#pragma once

#include "ludora/host/contacts/SysContactPredicate.h"

#include <vector>

namespace ludora {

/// Any of its conditions holds.
class SysCompoundPredicate : public SysContactPredicate {
public:
    static Ref<SysCompoundPredicate> orPredicateWithSubpredicates(std::vector<Ref<SysContactPredicate>> conditions) {
        return make<SysCompoundPredicate>(std::move(conditions));
    }
    explicit SysCompoundPredicate(std::vector<Ref<SysContactPredicate>> conditions)
        : _conditions(std::move(conditions)) {}
    bool matches(const SysContactPerson& person) const override;

private:
    // Shared references, so one condition may serve in several compounds. Entries may be null.
    std::vector<Ref<SysContactPredicate>> _conditions;
};

} // namespace ludora
