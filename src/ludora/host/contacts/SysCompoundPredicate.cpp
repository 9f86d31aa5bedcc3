/*
 * Asks the conditions in order and stops at the first that holds; null conditions are skipped and
 * an empty list matches nobody.
 */
#include "ludora/host/contacts/SysCompoundPredicate.h"

#include <algorithm>

namespace ludora {

bool SysCompoundPredicate::matches(const SysContactPerson& person) const {
    return std::any_of(_conditions.begin(), _conditions.end(), [&](const Ref<SysContactPredicate>& condition) {
        return condition && condition->matches(person);
    });
}

} // namespace ludora
