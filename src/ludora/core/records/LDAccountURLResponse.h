#pragma once

#include "ludora/core/records/LDStoreBagResponse.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The account pages, made by the library from a store-bag answer; arenad never sends one.
class LDAccountURLResponse : public LDRecordClass<LDAccountURLResponse, LDStoreBagResponse> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// A new empty answer.
    static Ref<LDAccountURLResponse> response() { return make<LDAccountURLResponse>(); }
    /// An empty answer that carries `error`.
    static Ref<LDAccountURLResponse> responseWithError(Ref<SysError> error) {
        auto answer = response();
        answer->error = std::move(error);
        return answer;
    }
    /// The store-bag answer's error, result, player, token, push token and account, and the five pages from
    /// its result (absent where the result lacks the key).
    static Ref<LDAccountURLResponse> responseWithStoreBagResponse(const Ref<LDStoreBagResponse>& storeBag);

    std::optional<std::string> setupURL;
    std::optional<std::string> authorizeURL;
    std::optional<std::string> editURL;
    std::optional<std::string> reportURL;
    std::optional<std::string> passwordURL;
};

} // namespace ludora
