/*
 * Resolves a recipient's address, name and label from two sources: a contact person, looked up by
 * property and value identifier, and an address stored as text. What is shown prefers the person,
 * while comparison works on the stored text. Subclasses override the address and display methods,
 * and the shared code here, such as hashing and collecting addresses, calls those overrides. The
 * localized label is cached, so whatever changes the person or identifier must clear it.
 */
#include "ludora/screens/compose/LDComposeRecipient.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/contacts/SysMailAddress.h"
#include "ludora/host/contacts/SysPhoneNumber.h"

#include <algorithm>
#include <cctype>

namespace ludora {

namespace {

// Shown for a recipient that has neither a name nor an address; deliberately the same in every language.
constexpr const char* kNoName = "(No name)";

// A number that can't be formatted is shown as it was given.
std::string readablePhone(const std::string& number) {
    return SysPhoneNumberFormatted(number).value_or(number);
}

} // namespace

LDComposeRecipient::LDComposeRecipient(Ref<SysContactPerson> record, std::int32_t recordID, SysContactProperty property,
                                       std::int32_t identifier, std::optional<std::string> address)
    : _property(property)
    , _address(std::move(address)) {
    if (record) {
        _record = std::move(record);
        _recordID = recordID;
        _identifier = identifier;
    } else {
        _identifier = -1;
    }
}

Ref<LDComposeRecipient> LDComposeRecipient::recipientWithRecordRecordIDPropertyIdentifier(Ref<SysContactPerson> record,
                                                                                          std::int32_t recordID,
                                                                                          SysContactProperty property,
                                                                                          std::int32_t identifier) {
    return make<LDComposeRecipient>(std::move(record), recordID, property, identifier, std::nullopt);
}

Ref<LDComposeRecipient> LDComposeRecipient::recipientWithRecordPropertyIdentifier(Ref<SysContactPerson> record,
                                                                                  SysContactProperty property,
                                                                                  std::int32_t identifier) {
    return recipientWithRecordRecordIDPropertyIdentifier(std::move(record), -1, property, identifier);
}

Ref<LDComposeRecipient> LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty property,
                                                                         std::string address) {
    return make<LDComposeRecipient>(nullptr, 0, property, -1, std::move(address));
}

std::string LDComposeRecipient::description() const {
    return SysObject::description() +
           SysFormat(" '%@' %@/%@", _address, isEmail() ? "[email]" : "[alias]", std::int32_t(_property));
}

// Does nothing when a person is already set or the new one is null. Unlike setIdentifier, it does
// not check that the person has a value for the identifier. The stored address stays, so address()
// may switch to the person's value while isEqual still compares the stored text.
void LDComposeRecipient::setRecordRecordIDIdentifier(Ref<SysContactPerson> record, std::int32_t recordID,
                                                     std::int32_t identifier) {
    if (_record || !record)
        return;
    _record = std::move(record);
    _recordID = recordID;
    _identifier = identifier;
    _label.reset();
}

void LDComposeRecipient::setIdentifier(std::int32_t identifier) {
    if (identifier == _identifier || !_record)
        return;
    // The identifier is checked before anything changes, so a rejected one leaves both the old
    // choice and its cached label in place.
    const auto& values = _record->valuesForProperty(_property);
    if (!values || !values->entryWithIdentifier(identifier))
        return;
    _identifier = identifier;
    _label.reset();
}

std::optional<std::string> LDComposeRecipient::copyUncommentedAddressFromRecord(const SysContactPerson* record,
                                                                                std::int32_t identifier) const {
    if (!record)
        return std::nullopt;
    const auto& values = record->valuesForProperty(_property);
    if (!values || values->empty())
        return std::nullopt;
    // A negative identifier means no particular value was chosen: -1 gives the first entry,
    // whereas 7 gives none if no entry has that identifier, rather than falling back to the first.
    if (identifier < 0)
        return values->entries().front().value;
    if (const SysContactValue* entry = values->entryWithIdentifier(identifier))
        return entry->value;
    return std::nullopt;
}

std::string LDComposeRecipient::address() const {
    if (auto value = copyUncommentedAddressFromRecord(_record.get(), _identifier))
        return isPhone() ? readablePhone(*value) : *value;
    // Reached without a person, or when the person has no matching value. The call is virtual, so
    // a subclass can supply its own stored form.
    std::string text = uncommentedAddress().value_or(kNoName);
    return isPhone() ? readablePhone(text) : text;
}

std::optional<std::string> LDComposeRecipient::commentedAddress() const {
    // Only e-mail has a mailbox form with a name; other kinds return the same text as address().
    if (!isEmail())
        return address();
    if (_record) {
        // With a person, only the person's value counts and the stored address is not consulted.
        // If the person has no name, the bare value is returned.
        auto value = copyUncommentedAddressFromRecord(_record.get(), _identifier);
        auto name = _record->compositeName();
        if (value && name)
            return SysMailAddressWithDisplayName(*name, *value);
        return value;
    }
    if (!_address)
        return std::nullopt;
    auto bare = SysMailAddressBare(*_address);
    // Text from which no mailbox can be extracted is returned as typed, so the user's input is not
    // lost.
    if (!bare)
        return _address;
    // Taking the typed text apart and rebuilding it gives one uniform form; a missing display name
    // is passed on as an empty one.
    return SysMailAddressWithDisplayName(SysMailAddressDisplayName(*_address).value_or(""), *bare);
}

// Hands the identifier straight to the lookup, without the first-value fallback that
// copyUncommentedAddressFromRecord has for negative identifiers. The pointer refers to an entry
// among the person's values, so use it at once and don't keep it.
const SysContactValue* LDComposeRecipient::entry() const {
    if (!_record)
        return nullptr;
    const auto& values = _record->valuesForProperty(_property);
    if (!values || values->empty())
        return nullptr;
    return values->entryWithIdentifier(_identifier);
}

std::optional<std::string> LDComposeRecipient::label() {
    // Only a successful lookup is cached; while the entry is not found, each call tries again.
    if (!_label)
        if (const SysContactValue* found = entry())
            _label = SysContactLocalizedLabel(found->label);
    return _label;
}

std::optional<std::string> LDComposeRecipient::unlocalizedLabel() const {
    if (const SysContactValue* found = entry())
        return found->label;
    return std::nullopt;
}

std::optional<std::string> LDComposeRecipient::compositeName() const {
    if (_record)
        if (auto name = _record->compositeName())
            return name;
    // A display name identical to the stored text adds nothing, so it is passed over and the
    // address is used instead.
    if (isEmail() && _address)
        if (auto name = SysMailAddressDisplayName(*_address); name && *name != *_address)
            return name;
    return address();
}

std::string LDComposeRecipient::displayString() const {
    return compositeName().value_or(kNoName);
}

std::optional<std::string> LDComposeRecipient::uncommentedAddress() const {
    if (!_address)
        return std::nullopt;
    if (isEmail())
        return SysMailAddressBare(*_address);
    return _address;
}

std::optional<std::string> LDComposeRecipient::_unformattedAddress() const {
    // The stored address comes first here, the reverse of address(). For a recipient with both,
    // the two methods can therefore return different values.
    std::optional<std::string> text =
        _address ? _address : copyUncommentedAddressFromRecord(_record.get(), _identifier);
    if (text && isPhone())
        return SysPhoneNumberUnformatted(*text);
    return text;
}

bool LDComposeRecipient::isEqual(const SysObject& other) const {
    if (this == &other)
        return true;
    const auto* recipient = dynamic_cast<const LDComposeRecipient*>(&other);
    // Recipients made from a person's value alone have no stored address, so two of them for the
    // same person and value are still unequal unless they are the same object.
    if (!recipient || recipient->_property != _property || !_address || !recipient->_address)
        return false;
    // The mailbox comparison is used for every property, nicknames included.
    return SysMailAddressesAreEqual(*_address, *recipient->_address);
}

std::size_t LDComposeRecipient::hash() const {
    // Folded as the mailbox comparison folds it, so that equal recipients hash alike.
    std::string text = address();
    // The parameter is unsigned char because passing tolower a negative char, as non-ASCII bytes
    // can be, is undefined behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::hash<std::string>{}(text);
}

// The result can be shorter than the input, so indexes need not match: with three recipients of
// which the second is null, result 1 belongs to the third recipient. Duplicates are kept.
std::vector<std::string> composeRecipientAddresses(const std::vector<Ref<LDComposeRecipient>>& recipients) {
    std::vector<std::string> addresses;
    for (const auto& recipient : recipients)
        if (recipient)
            addresses.push_back(recipient->address());
    return addresses;
}

} // namespace ludora
