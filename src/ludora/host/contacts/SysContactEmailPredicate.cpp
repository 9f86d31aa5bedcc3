/*
 * Checks a person's e-mail values against one wanted address, ignoring letter case only when the
 * comparison asks for it.
 */
#include "ludora/host/contacts/SysContactEmailPredicate.h"

#include <algorithm>

namespace ludora {

namespace {

// The sizes must be compared first, because std::equal reads as many characters from `b` as `a`
// has. The unsigned char parameters keep negative values away from tolower.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

bool SysContactEmailPredicate::matches(const SysContactPerson& person) const {
    if (!person.emails)
        return false;
    for (const auto& address : *person.emails)
        if (_comparison == SysContactComparison::EqualCaseInsensitive ? equalIgnoringCase(address, _value)
                                                                      : address == _value)
            return true;
    return false;
}

} // namespace ludora
