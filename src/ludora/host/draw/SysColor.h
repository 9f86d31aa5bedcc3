#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwColor.h"

namespace ludora {

class DwContext;
class SysImage;

/// A colour of the host: components, or a picture repeated as a pattern. Immutable; colours are
/// equal when their components are, patterns when their picture is the same object.
class SysColor : public SysObject {
public:
    explicit SysColor(DwColor color, Ref<SysImage> pattern = nullptr);

    /// Components from 0 to 1.
    static Ref<SysColor> colorWithRGBA(double red, double green, double blue, double alpha);
    static Ref<SysColor> colorWithWhiteAlpha(double white, double alpha);
    static Ref<SysColor> whiteColor();
    static Ref<SysColor> blackColor();
    static Ref<SysColor> clearColor();
    /// Fills with `image` repeated at its size in points, anchored at the context's top left and not
    /// moved, turned or flipped by later transforms. Null for a null image.
    static Ref<SysColor> colorWithPatternImage(Ref<SysImage> image);

    Ref<SysColor> colorWithAlphaComponent(double alpha) const;

    /// Its drawing colour, as a context takes it.
    const DwColor& dwColor() const { return _color; }
    /// The picture of a pattern colour, else null.
    const Ref<SysImage>& patternImage() const { return _pattern; }
    double alpha() const { return _color.alpha; }

    /// Makes it the fill and stroke colour of the calling thread's current context.
    void set() const;
    void setFill() const;
    void setStroke() const;

    bool isEqual(const SysObject& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    DwColor _color;
    Ref<SysImage> _pattern;
};

} // namespace ludora
