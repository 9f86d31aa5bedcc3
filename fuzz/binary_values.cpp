// Reads outside bytes as a value in the binary form. Whatever reads must write
// again, and its writing must be stable.
#include "ludora/host/base/SysPropertyList.h"

#include <cstdlib>

using namespace ludora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    SysReadLimits limits{.maxBytes = 1u << 20, .maxDepth = 64, .maxItems = 1u << 16};
    Ref<SysError> error;
    auto value = SysPropertyList::valueFromData(SysData(bytes, size), SysPropertyList::Format::Binary, &error, limits);
    if (!value) {
        if (!error)
            std::abort();
        return 0;
    }
    auto written = SysPropertyList::dataFromValue(*value, SysPropertyList::Format::Binary);
    if (!written)
        std::abort();
    auto again = SysPropertyList::valueFromData(*written, SysPropertyList::Format::Binary, nullptr, limits);
    if (!again || SysPropertyList::dataFromValue(*again, SysPropertyList::Format::Binary) != written)
        std::abort();
    return 0;
}
