/*
 * Wraps the property list and keyed archive calls so that malformed input, an empty body or a
 * failed archive comes back as an empty value for the caller to check.
 */
#include "ArenadCodec.h"

#include "ludora/host/base/SysPropertyList.h"

namespace ludora::arenad {

std::optional<SysDictionary> readRequestHeader(const SysData& bytes) {
    auto value = SysPropertyList::valueFromData(bytes, SysPropertyList::Format::Binary);
    if (!value || !value->dictionary())
        return std::nullopt;
    return *value->dictionary();
}

std::optional<SysValue> readRequestBody(const SysData& bytes) {
    if (bytes.empty())
        return std::nullopt;
    return SysPropertyList::valueFromData(bytes, SysPropertyList::Format::XML);
}

SysData archiveAnswer(const Ref<LDResponse>& answer) {
    auto archive = SysKeyedArchiver::archivedData(SysValue(answer));
    return archive ? std::move(*archive) : SysData();
}

} // namespace ludora::arenad
