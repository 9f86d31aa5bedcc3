#pragma once

#include "ludora/core/records/LDResponse.h"

#include <vector>

namespace ludora {

/// The records of class `T` in an answer's result, in order: the result may be
/// one record or an array of them; members of another kind are skipped.
template <class T> std::vector<Ref<T>> LDAnswerRecords(const Ref<LDResponse>& response) {
    std::vector<Ref<T>> records;
    if (!response)
        return records;
    if (const SysArray* items = response->result.array()) {
        for (const SysValue& item : *items)
            if (auto record = item.object<T>())
                records.push_back(std::move(record));
    } else if (auto record = response->result.object<T>()) {
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace ludora
