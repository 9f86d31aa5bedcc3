#pragma once

// The service's records as they travel: a record is a map of its fields by the
// names of the library's record tables, records inside it are maps too, and
// absent fields are left out (the binary form has no null).

#include "ludora/core/records/LDInternalRepresentation.h"
#include "ludora/host/base/SysValue.h"

#include <optional>

namespace ludora::arenet {

/// A record's fields as a map; nested records become maps the same way.
SysDictionary wireRecord(const LDInternalRepresentation& record);
/// A list of records as a list of maps.
template <class Records> SysArray wireRecords(const Records& records) {
    SysArray list;
    for (const auto& record : records)
        list.emplace_back(wireRecord(*record));
    return list;
}
/// A value with every record turned into its map and every null left out.
SysValue wireValue(const SysValue& value);

/// The bytes of an answer map; nothing when it holds what the binary form cannot carry.
std::optional<SysData> encodeAnswer(const SysDictionary& answer);

} // namespace ludora::arenet
