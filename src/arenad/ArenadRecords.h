#pragma once

// How the service's plain maps become the library's records: each operation's
// answer class and the record class of its result, and the records nested in
// records. The field names of the record tables are the keys of the maps.

#include "ludora/core/records/LDResponse.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludora::arenad {

/// A record class, with the fields that hold records of their own.
struct ArenadRecordKind {
    std::function<Ref<LDInternalRepresentation>()> make;
    std::vector<std::pair<std::string, const ArenadRecordKind*>> nested;
};

/// What the answer of one operation is made of.
struct ArenadAnswerShape {
    std::function<Ref<LDResponse>()> answer;
    /// The result's record class; none when the result is a plain value.
    const ArenadRecordKind* result = nullptr;
    /// Extras of the service's answer that become fields of the answer, with their record class if any.
    std::vector<std::pair<std::string, const ArenadRecordKind*>> extras;
    /// A result that stays a plain map: its entries that hold records, with their record class.
    std::vector<std::pair<std::string, const ArenadRecordKind*>> resultEntries;
};

/// The shape of the answer to the operation `key` (a plain LDResponse for operations that return no records).
const ArenadAnswerShape& ArenadAnswerShapeForKey(std::string_view key);

/// A map as a record of `kind` (an array: each map in it), nested records included; other values as they are.
SysValue ArenadRecordsFromValue(const SysValue& value, const ArenadRecordKind* kind);

/// The record kinds that arenad itself fills.
const ArenadRecordKind& ArenadPlayerKind();
const ArenadRecordKind& ArenadGameKind();

} // namespace ludora::arenad
