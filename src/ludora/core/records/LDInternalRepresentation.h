#pragma once

#include "ludora/core/records/LDRecordTable.h"
#include "ludora/host/base/SysCoding.h"
#include "ludora/host/base/SysObject.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

/// The root of the records: the data that arenad sends and the state behind the
/// public model objects. A record's keyed archive is exactly its fields, under
/// their own names, in the order of its class's table; the class name is the
/// name in the archive. Records are plain values without locks: whoever holds
/// one owns it (the main queue, once an answer has been handed over).
class LDInternalRepresentation : public SysObject, public SysCoding {
public:
    /// The root's table is empty: a bare root record archives nothing.
    static const LDRecordTable& recordTable();
    static const std::vector<std::string>& codedPropertyKeys() { return recordTable().keys(); }
    static Ref<LDInternalRepresentation> internalRepresentation() { return make<LDInternalRepresentation>(); }

    /// The table of the record's own class.
    virtual const LDRecordTable& table() const { return recordTable(); }

    /// Writes every field that has a value; scalars always.
    void encodeWithCoder(SysCoder& coder) const override;
    /// Reads every field of the table; keys that the class does not list are ignored.
    void initWithCoder(const SysCoder& coder) override;

    /// The value of the field named `key` (null when it is absent); nothing when the class has no such field.
    std::optional<SysValue> valueForKey(std::string_view key) const;
    /// Sets the field named `key`, converting as reading an archive does; false when the class has no such field.
    bool setValueForKey(const SysValue& value, std::string_view key);

    /// "<Class 0x…> " and " key:value" for each field, with secrets hidden.
    std::string description() const override;
};

/// The class operations that each record class offers, for the class `Self`
/// deriving from `Base`. `Self` declares `static const LDRecordTable& recordTable()`.
template <class Self, class Base = LDInternalRepresentation> class LDRecordClass : public Base {
public:
    static const std::vector<std::string>& codedPropertyKeys() { return Self::recordTable().keys(); }
    /// A new empty record of the class: every object field absent, every scalar 0.
    static Ref<Self> internalRepresentation() { return make<Self>(); }
    const LDRecordTable& table() const override { return Self::recordTable(); }
};

} // namespace ludora
