// Reads outside text as contact cards, and takes every value apart as the compose screens do.
#include "ludora/host/contacts/SysContactStore.h"
#include "ludora/host/contacts/SysMailAddress.h"
#include "ludora/host/contacts/SysPhoneNumber.h"

#include <cstdlib>
#include <set>

using namespace ludora;

// The results cast to void are computed only so that a fault inside those calls shows up; the
// aborts mark the rules that the parsed cards must keep.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto people = SysContactStore::peopleFromVCards(std::string_view(reinterpret_cast<const char*>(bytes), size));
    for (const auto& person : people) {
        (void)person->compositeName();
        for (auto property :
             {SysContactProperty::email, SysContactProperty::phone, SysContactProperty::instantMessage}) {
            const auto& values = person->valuesForProperty(property);
            if (!values)
                continue;
            // Made anew for each property of each person, so an email and a phone may share an
            // identifier but two emails may not: 0, 1, 0 aborts at the third entry.
            std::set<std::int32_t> identifiers;
            for (const auto& entry : values->entries()) {
                if (entry.label.empty() || !identifiers.insert(entry.identifier).second || entry.value.empty())
                    std::abort();
                // Phone and instant-message values take this path too, so the mail functions also
                // meet text that is no address.
                auto name = SysMailAddressDisplayName(entry.value);
                if (auto bare = SysMailAddressBare(entry.value))
                    (void)SysMailAddressWithDisplayName(name.value_or(""), *bare);
                (void)SysPhoneNumberFormatted(entry.value);
            }
        }
    }
    return 0;
}
