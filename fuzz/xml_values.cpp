// Reads outside bytes as a value in the XML form. Whatever reads must write
// again, and its writing must be stable.
#include "ludora/host/base/SysPropertyList.h"

#include <cstdlib>

using namespace ludora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    SysReadLimits limits{.maxBytes = 1u << 20, .maxDepth = 64, .maxItems = 1u << 16};
    Ref<SysError> error;
    auto value = SysPropertyList::valueFromData(SysData(bytes, size), SysPropertyList::Format::XML, &error, limits);
    if (!value) {
        if (!error)
            std::abort();
        return 0;
    }
    auto written = SysPropertyList::dataFromValue(*value, SysPropertyList::Format::XML);
    if (!written)
        std::abort();
    auto again = SysPropertyList::valueFromData(*written, SysPropertyList::Format::XML, nullptr, limits);
    if (!again || SysPropertyList::dataFromValue(*again, SysPropertyList::Format::XML) != written)
        std::abort();
    return 0;
}
