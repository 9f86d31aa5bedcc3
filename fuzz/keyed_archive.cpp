// Reads outside bytes as a keyed archive that may hold one allowed class.
// Whatever reads must archive again, and its archive must be stable.
#include "ludora/host/base/SysPropertyList.h"

#include <cstdlib>

using namespace ludora;

namespace {

// Keeps whatever keys it was given and writes them back in the same order.
class FuzzRecord : public SysObject, public SysCoding {
public:
    void encodeWithCoder(SysCoder& coder) const override { coder = _coder; }
    void initWithCoder(const SysCoder& coder) override { _coder = coder; }

private:
    SysCoder _coder;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const auto* registry = [] {
        auto* made = new SysClassRegistry;
        made->add("FuzzRecord", [] { return make<FuzzRecord>(); });
        return made;
    }();
    SysReadLimits limits{.maxBytes = 1u << 20, .maxDepth = 32, .maxItems = 1u << 16};
    Ref<SysError> error;
    auto value = SysKeyedUnarchiver::unarchive(SysData(bytes, size), *registry, &error, limits);
    if (!value) {
        if (!error || error->domain() != SysPropertyListErrorDomain)
            std::abort();
        return 0;
    }
    auto written = SysKeyedArchiver::archivedData(*value);
    if (!written)
        std::abort();
    auto again = SysKeyedUnarchiver::unarchive(*written, *registry, nullptr, limits);
    if (!again || SysKeyedArchiver::archivedData(*again) != written)
        std::abort();
    return 0;
}
