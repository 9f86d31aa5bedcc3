#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/contacts/SysContactPerson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One entry of a compose screen's To field: a value of a person of the contacts store, an address
/// typed without a contact (an e-mail address or a nickname), or a player (`LDComposePlayerRecipient`).
/// Made once, it changes only by gaining a person or choosing another of the person's values.
class LDComposeRecipient : public SysObject {
public:
    /// With a person, keeps it with both identifiers; without one, the value identifier is -1 and the
    /// record identifier 0.
    LDComposeRecipient(Ref<SysContactPerson> record, std::int32_t recordID, SysContactProperty property,
                       std::int32_t identifier, std::optional<std::string> address);

    static Ref<LDComposeRecipient> recipientWithRecordRecordIDPropertyIdentifier(Ref<SysContactPerson> record,
                                                                                 std::int32_t recordID,
                                                                                 SysContactProperty property,
                                                                                 std::int32_t identifier);
    /// The same with record identifier -1.
    static Ref<LDComposeRecipient> recipientWithRecordPropertyIdentifier(Ref<SysContactPerson> record,
                                                                         SysContactProperty property,
                                                                         std::int32_t identifier);
    /// A recipient of no person.
    static Ref<LDComposeRecipient> recipientWithPropertyAddress(SysContactProperty property, std::string address);

    std::string description() const override;

    bool isEmail() const { return _property == SysContactProperty::email; }
    bool isPhone() const { return _property == SysContactProperty::phone; }
    SysContactProperty property() const { return _property; }
    const Ref<SysContactPerson>& record() const { return _record; }
    std::int32_t recordID() const { return _recordID; }
    std::int32_t identifier() const { return _identifier; }

    /// Gives a recipient of no person its person; one that has a person keeps it.
    void setRecordRecordIDIdentifier(Ref<SysContactPerson> record, std::int32_t recordID, std::int32_t identifier);
    /// Chooses another of the person's values of the recipient's property; an identifier that the
    /// person has no value for is ignored.
    void setIdentifier(std::int32_t identifier);

    /// The address to show and send: the person's value, else the stored address, else "(No name)";
    /// a telephone number is formatted for reading.
    virtual std::string address() const;
    /// The address in its full mailbox form, with the name in quotes; none when there is nothing to write.
    std::optional<std::string> commentedAddress() const;
    /// The text shown for the entry's label ("mobile"); none when the entry is not found.
    std::optional<std::string> label();
    /// The entry's raw label key ("label:mobile"), looked up each time.
    std::optional<std::string> unlocalizedLabel() const;
    /// The name to show: the person's, a display name typed with the address, else `address`.
    std::optional<std::string> compositeName() const;
    /// `compositeName`, or "(No name)".
    virtual std::string displayString() const;
    /// The stored address, its bare mailbox for an e-mail address; none when none is stored.
    virtual std::optional<std::string> uncommentedAddress() const;
    /// The stored address or the person's value, a telephone number reduced to what is dialled.
    virtual std::optional<std::string> _unformattedAddress() const;

    /// Same property and a stored address naming the same mailbox; a recipient without a stored
    /// address equals only itself.
    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;

    /// The person's value of the recipient's property with `identifier` (the first value for a
    /// negative one); none when the person has no such value.
    std::optional<std::string> copyUncommentedAddressFromRecord(const SysContactPerson* record,
                                                                std::int32_t identifier) const;

protected:
    /// A recipient with no person, property or stored address, for subclasses to fill.
    LDComposeRecipient() = default;

    const std::optional<std::string>& storedAddress() const { return _address; }
    void setStoredAddress(std::optional<std::string> address) { _address = std::move(address); }

private:
    const SysContactValue* entry() const;

    Ref<SysContactPerson> _record;
    std::int32_t _recordID = 0;
    SysContactProperty _property = SysContactProperty::none;
    std::int32_t _identifier = 0;
    std::optional<std::string> _address;
    std::optional<std::string> _label;
};

/// The `address` of every recipient, in order; recipients that are none are skipped.
std::vector<std::string> composeRecipientAddresses(const std::vector<Ref<LDComposeRecipient>>& recipients);

} // namespace ludora
