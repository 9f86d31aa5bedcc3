#pragma once

#include "ludora/core/records/LDResponse.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The answer of the store-bag look-up; its result maps each asked key to its value.
class LDStoreBagResponse : public LDRecordClass<LDStoreBagResponse, LDResponse> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// A new empty answer.
    static Ref<LDStoreBagResponse> response() { return make<LDStoreBagResponse>(); }
    /// An empty answer that carries `error`.
    static Ref<LDStoreBagResponse> responseWithError(Ref<SysError> error) {
        auto answer = response();
        answer->error = std::move(error);
        return answer;
    }

    std::optional<std::string> playerID;
    std::optional<std::string> authToken;
    std::optional<std::string> accountName;
    std::optional<SysData> pushToken; // the device's push token
};

} // namespace ludora
