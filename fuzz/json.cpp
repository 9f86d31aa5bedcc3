// Reads outside text as JSON. Whatever reads must write again and read back equal.
#include "ludora/host/base/SysPropertyList.h"

#include <cstdlib>

using namespace ludora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    SysReadLimits limits{.maxBytes = 1u << 20, .maxDepth = 64, .maxItems = 1u << 16};
    Ref<SysError> error;
    auto value = SysJSON::parse(std::string_view(reinterpret_cast<const char*>(bytes), size), &error, limits);
    if (!value) {
        // A refusal must come with its reason, so a null value with no error set counts as a
        // failure.
        if (!error)
            std::abort();
        return 0;
    }
    auto written = SysJSON::write(*value);
    if (!written)
        std::abort();
    auto again = SysJSON::parse(*written, nullptr, limits);
    // The two writings are compared, not the input, whose spacing may rightly differ: "[ 1 ]" need
    // only settle after its first writing.
    if (!again || SysJSON::write(*again) != written)
        std::abort();
    return 0;
}
