#pragma once

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One entry of the top-games list.
class LDTopGameInternal : public LDRecordClass<LDTopGameInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    /// Equal to a record of this class with an equal game and equal icons (absent on either side: unequal).
    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;

    Ref<LDGameInternal> game;
    std::optional<SysDictionary> icons; // style key to image URL text
};

} // namespace ludora
