/*
 * Routes structured values to the XML or the CBOR reader and writer by the format asked for, and
 * builds the errors of the property list domain. The format must be known beforehand, as the bytes
 * are not inspected to find it.
 */
#include "ludora/host/base/SysPropertyList.h"

#include "ludora/host/base/SysCBORReader.h"
#include "ludora/host/base/SysCBORWriter.h"
#include "ludora/host/base/SysXMLValues.h"

namespace ludora {

Ref<SysError> SysPropertyListError(std::int64_t code, std::string message, Ref<SysError> underlying) {
    SysDictionary userInfo{{SysLocalizedDescriptionKey, SysValue(std::move(message))}};
    // The key is left out when there is no cause, so its presence means that a real error lies
    // underneath.
    if (underlying)
        userInfo.emplace(SysUnderlyingErrorKey, SysValue(std::move(underlying)));
    return SysError::make(SysPropertyListErrorDomain, code, std::move(userInfo));
}

std::optional<SysData> SysPropertyList::dataFromValue(const SysValue& value, Format format) {
    if (format == Format::XML)
        return SysXMLValues::write(value);
    SysCBORWriter writer;
    // A refused value gives no data at all, not the part already written.
    if (!writer.write(value))
        return std::nullopt;
    return writer.take();
}

std::optional<SysValue> SysPropertyList::valueFromData(const SysData& data, Format format, Ref<SysError>* error,
                                                       const SysReadLimits& limits) {
    if (format == Format::XML)
        return SysXMLValues::read(data, error, limits);
    return SysCBORReader(data, limits).readDocument(error);
}

} // namespace ludora
