/*
 * Wraps a drawing colour, and for patterns the picture it came from, as an object that can be
 * compared, hashed and made current. The factories build the drawing colour up front, and the set
 * methods hand it to the calling thread's current context, doing nothing when there is none.
 */
#include "ludora/host/draw/SysColor.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"

#include <functional>

namespace ludora {

SysColor::SysColor(DwColor color, Ref<SysImage> pattern)
    : _color(std::move(color))
    , _pattern(std::move(pattern)) {}

Ref<SysColor> SysColor::colorWithRGBA(double red, double green, double blue, double alpha) {
    return make<SysColor>(DwColor::rgba(red, green, blue, alpha));
}

Ref<SysColor> SysColor::colorWithWhiteAlpha(double white, double alpha) {
    return make<SysColor>(DwColor::grey(white, alpha));
}

Ref<SysColor> SysColor::whiteColor() {
    return colorWithWhiteAlpha(1, 1);
}

Ref<SysColor> SysColor::blackColor() {
    return colorWithWhiteAlpha(0, 1);
}

Ref<SysColor> SysColor::clearColor() {
    return colorWithWhiteAlpha(0, 0);
}

Ref<SysColor> SysColor::colorWithPatternImage(Ref<SysImage> image) {
    if (!image)
        return nullptr;
    // The drawing colour must be built before the picture is moved into the new object. It takes
    // the stored pixels, so the picture's orientation and caps play no part.
    DwColor color = DwColor::patternWithImage(image->dwImage());
    return make<SysColor>(std::move(color), std::move(image));
}

Ref<SysColor> SysColor::colorWithAlphaComponent(double alpha) const {
    // The pattern picture goes along, so a faded pattern still reports its patternImage().
    return make<SysColor>(_color.withAlpha(alpha), _pattern);
}

void SysColor::set() const {
    if (auto context = DwContext::current())
        context->setColor(_color);
}

void SysColor::setFill() const {
    if (auto context = DwContext::current())
        context->setFillColor(_color);
}

void SysColor::setStroke() const {
    if (auto context = DwContext::current())
        context->setStrokeColor(_color);
}

bool SysColor::isEqual(const SysObject& other) const {
    auto* color = dynamic_cast<const SysColor*>(&other);
    return color && color->_color == _color && color->_pattern == _pattern;
}

std::size_t SysColor::hash() const {
    auto h = std::hash<double>();
    // Uses only values that isEqual also depends on, as equal colours must hash alike. The shifts
    // make the channel's position count: with plain XOR, the equal red and green of a grey would
    // cancel out.
    return h(_color.red) ^ (h(_color.green) << 1) ^ (h(_color.blue) << 2) ^ (h(_color.alpha) << 3) ^
           std::hash<const void*>()(_pattern.get());
}

std::string SysColor::description() const {
    if (_pattern)
        return SysFormat("<SysColor pattern %@>", _pattern);
    return SysFormat("<SysColor %.3f %.3f %.3f %.3f>", _color.red, _color.green, _color.blue, _color.alpha);
}

} // namespace ludora
