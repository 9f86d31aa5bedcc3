#include "ArenadCodec.h"

namespace ludora::arenad {

// The structured-value forms and the answer records are not built yet: every
// header reads as unreadable, and an answer goes out as empty data, which the
// library takes for a failed request.

std::optional<SysDictionary> readRequestHeader(const SysData& bytes) {
    return std::nullopt;
}

std::optional<SysValue> readRequestBody(const SysData& bytes) {
    return std::nullopt;
}

SysData archiveAnswer(const SysValue& result, Ref<SysError> error) {
    return SysData();
}

} // namespace ludora::arenad
