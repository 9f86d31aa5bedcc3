#include "ludora/host/contacts/SysContactPerson.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

std::string SysContactPerson::description() const {
    SysValue addresses;
    if (emails)
        addresses = SysArray(emails->begin(), emails->end());
    return SysObject::description() + SysFormat(" %@ %@ %@", firstName, lastName, addresses);
}

} // namespace ludora
