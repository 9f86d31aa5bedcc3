#include "ludora/controls/LDColorAdditions.h"

#include <cstdint>

namespace ludora {

namespace {

unsigned hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    return 0;
}

} // namespace

Ref<SysColor> copy(const Ref<SysColor>& color) {
    if (!color)
        return nullptr;
    return make<SysColor>(color->dwColor(), color->patternImage());
}

Ref<SysColor> _ldColorFromRGBAHexString(std::string_view text) {
    if (text.size() != 8)
        return SysColor::colorWithRGBA(0, 0, 0, 0);
    std::uint32_t value = 0;
    for (char c : text)
        value = value << 4 | hexDigit(c);
    auto byte = [&](int shift) {
        return double((value >> shift) & 0xff) / 255.0;
    };
    return SysColor::colorWithRGBA(byte(24), byte(16), byte(8), byte(0));
}

} // namespace ludora
