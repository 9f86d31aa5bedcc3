#pragma once

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/text/TyFont.h"

#include <map>
#include <string>
#include <string_view>

namespace ludora::art {

/// Puts atlas images on a mock screen the way the theme and its brushes use them.
class ArtStage {
public:
    using Images = std::map<std::string, Ref<DwImage>, std::less<>>;

    ArtStage(DwContext& context, const Images& images)
        : _context(context)
        , _images(images) {}

    Ref<DwImage> image(std::string_view name) const;
    /// The image in a rectangle with the caps the theme gives it.
    void put(std::string_view name, const DwRect& rect);
    /// The image repeated over the rectangle from its top left.
    void tile(std::string_view name, const DwRect& rect);
    /// Text in a fill (a colour or a pattern) over a shadow `shadowY` points below.
    void text(const std::string& words, Ref<TyFont> font, DwPoint at, const DwColor& fill, const DwColor& shadow,
              double shadowY = 1);
    void centred(const std::string& words, Ref<TyFont> font, const DwRect& rect, const DwColor& fill,
                 const DwColor& shadow, double shadowY = 1);
    DwColor pattern(std::string_view name) const { return DwColor::patternWithImage(image(name)); }

    /// A progress pie of `percent` as the progress brush draws it: the bar within a wedge
    /// from twelve o'clock, counter-clockwise, then the track laid over with the overlay blend.
    Ref<DwImage> pie(double percent, double scale, bool large = false) const;
    /// A picture set into an achievement token as the token brush sets it.
    Ref<DwImage> token(const Ref<DwImage>& picture, double scale) const;

    DwContext& context() { return _context; }

    static Ref<TyFont> serif(double size, bool bold = true);
    /// A stand-in picture whose top is plain to see: a warm sky over a dark sea, an arrow up.
    static void drawTestIcon(DwContext& context, const DwRect& rect);
    static Ref<DwImage> testIcon(double side, double scale);

private:
    DwContext& _context;
    const Images& _images;
};

} // namespace ludora::art
