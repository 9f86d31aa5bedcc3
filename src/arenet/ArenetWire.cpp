/*
 * Turns records into plain maps and lists that the binary property list can carry. wireRecord and
 * wireValue call each other, so nesting is followed to its full depth, and encodeAnswer converts
 * the whole answer before encoding it.
 */
#include "ArenetWire.h"

#include "ludora/host/base/SysPropertyList.h"

namespace ludora::arenet {

SysDictionary wireRecord(const LDInternalRepresentation& record) {
    SysDictionary map;
    for (const auto& field : record.table().fields()) {
        SysValue value = wireValue(field.get(record));
        if (!value.isNull())
            map.emplace(field.key, std::move(value));
    }
    return map;
}

SysValue wireValue(const SysValue& value) {
    if (auto record = value.object<LDInternalRepresentation>())
        return wireRecord(*record);
    if (const SysArray* items = value.array()) {
        SysArray list;
        // Dropping a null moves later items forward: 1, null, 3 becomes 1, 3.
        for (const SysValue& item : *items) {
            SysValue carried = wireValue(item);
            if (!carried.isNull())
                list.push_back(std::move(carried));
        }
        return list;
    }
    if (const SysDictionary* entries = value.dictionary()) {
        SysDictionary map;
        for (const auto& [key, item] : *entries) {
            SysValue carried = wireValue(item);
            if (!carried.isNull())
                map.emplace(key, std::move(carried));
        }
        return map;
    }
    // Records were handled above; other objects and errors become null here, which makes the
    // enclosing map or list leave them out.
    if (value.kind() == SysValue::Kind::Object || value.kind() == SysValue::Kind::Error)
        return {};
    return value;
}

std::optional<SysData> encodeAnswer(const SysDictionary& answer) {
    return SysPropertyList::dataFromValue(wireValue(answer), SysPropertyList::Format::Binary);
}

} // namespace ludora::arenet
