#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// What a request's completion handler receives: arenad's answer, or one the library made for a failure.
class LDResponse : public LDRecordClass<LDResponse, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();
    /// A new empty answer.
    static Ref<LDResponse> response() { return make<LDResponse>(); }
    /// An empty answer that carries `error`.
    static Ref<LDResponse> responseWithError(Ref<SysError> error) {
        auto answer = response();
        answer->error = std::move(error);
        return answer;
    }

    std::string description() const override;

    Ref<SysError> error;   // the failure of the operation; none on success
    SysValue result;       // the operation's payload, as each request states
    double timeToLive = 0; // seconds that arenad considers the answer valid
};

} // namespace ludora
