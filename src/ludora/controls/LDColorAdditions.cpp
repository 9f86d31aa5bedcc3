/*
 * Copies colours and reads them from hexadecimal text, packing the digits into one 32-bit value
 * and splitting it into bytes.
 */
#include "ludora/controls/LDColorAdditions.h"

#include "ludora/host/base/SysString.h"

#include <algorithm>
#include <cstdint>

namespace ludora {

Ref<SysColor> copy(const Ref<SysColor>& color) {
    if (!color)
        return nullptr;
    return make<SysColor>(color->dwColor(), color->patternImage());
}

Ref<SysColor> _ldColorFromRGBAHexString(std::string_view text) {
    if (text.size() != 8)
        return SysColor::colorWithRGBA(0, 0, 0, 0);
    std::uint32_t value = 0;
    // Without the `max`, a negative digit value would become a huge unsigned number and spoil the
    // digits already read.
    for (char c : text)
        value = value << 4 | unsigned(std::max(SysHexDigitValue(c), 0));
    auto byte = [&](int shift) {
        return double((value >> shift) & 0xff) / 255.0;
    };
    return SysColor::colorWithRGBA(byte(24), byte(16), byte(8), byte(0));
}

} // namespace ludora
