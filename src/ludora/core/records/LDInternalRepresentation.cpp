#include "ludora/core/records/LDInternalRepresentation.h"

#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/host/base/SysFormat.h"

#include <cstdint>

namespace ludora {

const LDRecordTable& LDInternalRepresentation::recordTable() {
    static const auto* table = new LDRecordTable();
    return *table;
}

void LDInternalRepresentation::encodeWithCoder(SysCoder& coder) const {
    for (const auto& field : table().fields()) {
        SysValue value = field.get(*this);
        if (!value.isNull())
            coder.encodeObject(field.key, value);
    }
}

void LDInternalRepresentation::initWithCoder(const SysCoder& coder) {
    for (const auto& field : table().fields())
        field.set(*this, coder.decodeObject(field.key));
}

std::optional<SysValue> LDInternalRepresentation::valueForKey(std::string_view key) const {
    const LDRecordTable::Field* field = table().find(key);
    if (!field)
        return std::nullopt;
    return field->get(*this);
}

bool LDInternalRepresentation::setValueForKey(const SysValue& value, std::string_view key) {
    const LDRecordTable::Field* field = table().find(key);
    if (!field)
        return false;
    field->set(*this, value.isNull() ? nullptr : &value);
    return true;
}

std::string LDInternalRepresentation::description() const {
    std::string text = SysFormat("<%@ %lx> ", className(), reinterpret_cast<std::uintptr_t>(this));
    for (const auto& field : table().fields()) {
        std::string value =
            LDIsSecretKey(field.key) ? std::string(LDHiddenSecretText) : LDDescriptionHidingSecrets(field.get(*this));
        text += SysFormat(" %@:%@", field.key, value);
    }
    return text;
}

} // namespace ludora
