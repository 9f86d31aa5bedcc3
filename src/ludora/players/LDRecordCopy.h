#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

namespace ludora {

/// A new record of the same class with the same field values (nested records shared).
template <class T> Ref<T> LDRecordCopy(const Ref<T>& record) {
    if (!record)
        return nullptr;
    auto copy = T::internalRepresentation();
    for (const auto& field : record->table().fields()) {
        SysValue value = field.get(*record);
        field.set(*copy, value.isNull() ? nullptr : &value);
    }
    return copy;
}

} // namespace ludora
