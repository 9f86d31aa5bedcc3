#pragma once

#include <cstdint>

namespace ludora {

/// The properties of a person that the library reads. None is 0, which no property of the store
/// uses, so that callers can mark a value that comes from elsewhere.
enum class SysContactProperty : std::int32_t {
    none = 0,
    firstName = 1,
    lastName = 2,
    phone = 3,
    email = 4,
    instantMessage = 5,
};

/// Whether the property holds a list of labelled values rather than one text.
constexpr bool SysContactPropertyIsMultiValued(SysContactProperty property) {
    return property == SysContactProperty::phone || property == SysContactProperty::email ||
           property == SysContactProperty::instantMessage;
}

/// The order in which the user wants people listed and compared.
enum class SysContactSortOrdering : std::int32_t { byFirstName = 0, byLastName = 1 };

} // namespace ludora
