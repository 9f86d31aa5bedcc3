#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One e-mail address of a player.
class LDPlayerEmailInternal : public LDRecordClass<LDPlayerEmailInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// The booleans' getters; archives and key-value access use the field names.
    bool isPrimary() const { return primary; }
    bool isVerified() const { return verified; }

    std::optional<std::string> address;
    bool primary = false;
    bool verified = false;
};

} // namespace ludora
