/*
 * Tests people against a property value or a name text. Property conditions share one comparison
 * for lists and single texts; name conditions leave the word matching to the store.
 */
#include "ludora/host/contacts/SysContactPredicate.h"

#include "ludora/host/base/SysString.h"
#include "ludora/host/contacts/SysContactStore.h"

namespace ludora {

bool SysContactValuePredicate::compare(const std::string& stored) const {
    if (_comparison == SysContactComparison::PrefixCaseInsensitive)
        return SysStringHasPrefixIgnoringCaseAndDiacritics(stored, _value);
    return stored == _value;
}

bool SysContactValuePredicate::matches(const SysContactPerson& person) const {
    // A list that is present decides the answer alone, even when empty. The text lookup below is
    // reached only without one.
    if (const auto& values = person.valuesForProperty(_property)) {
        for (const auto& entry : values->entries())
            if (compare(entry.value))
                return true;
        return false;
    }
    const auto& text = person.textForProperty(_property);
    // A missing text fails even when the wanted value is empty.
    return text && compare(*text);
}

bool SysContactNamePredicate::matches(const SysContactPerson& person) const {
    return SysContactStore::nameMatchesText(person, _text);
}

} // namespace ludora
