#pragma once

#include "ludora/host/contacts/SysContactPerson.h"

#include <memory>
#include <string>
#include <vector>

namespace ludora {

/// How a condition compares a stored value with its own.
enum class SysContactComparison : std::int32_t {
    Equal = 0,
    /// The stored value begins with the condition's when letter case and accents are ignored (the
    /// host's code 3). A whole address is its own prefix, so this also finds a person by address.
    PrefixCaseInsensitive = 3,
};

/// A condition on people of the contacts store.
class SysContactPredicate : public SysObject {
public:
    virtual bool matches(const SysContactPerson& person) const = 0;
};

/// One value of a property of the person compares as asked with `value`.
class SysContactValuePredicate : public SysContactPredicate {
public:
    SysContactValuePredicate(SysContactProperty property, std::string value, SysContactComparison comparison)
        : _property(property)
        , _value(std::move(value))
        , _comparison(comparison) {}
    bool matches(const SysContactPerson& person) const override;

private:
    bool compare(const std::string& stored) const;

    SysContactProperty _property;
    std::string _value;
    SysContactComparison _comparison;
};

/// The person's name begins with the words of a text (see `SysContactStore::nameMatchesText`).
class SysContactNamePredicate : public SysContactPredicate {
public:
    explicit SysContactNamePredicate(std::string text)
        : _text(std::move(text)) {}
    bool matches(const SysContactPerson& person) const override;

private:
    std::string _text;
};

} // namespace ludora
