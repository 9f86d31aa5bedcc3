#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ludora {

class SysBundle;

/// How the stored pixels must be turned to stand upright.
enum class SysImageOrientation {
    up = 0,
    down = 1,  ///< turned by half a turn
    left = 2,  ///< to be turned a quarter counter-clockwise
    right = 3, ///< to be turned a quarter clockwise
    upMirrored = 4,
    downMirrored = 5,
    leftMirrored = 6,
    rightMirrored = 7,
};

/// An immutable picture of the host: pixels (a DwImage), a scale, an orientation and, for a
/// stretchable or resizable image, the caps that keep their size when it is drawn larger.
/// Compared by identity. It may be drawn from several threads at once.
///
/// Its own drawing is upright in a y-down space (the Dw convention) and goes to the calling
/// thread's current context (DwContext::current); with none it draws nothing.
class SysImage : public SysObject {
public:
    /// How the centre and edges of an image with caps fill a larger rectangle.
    enum class ResizingMode { none, stretch, tile };

    SysImage(Ref<DwImage> pixels, SysImageOrientation orientation, ResizingMode mode, DwEdgeInsets caps);

    /// Null for null pixels.
    static Ref<SysImage> imageWithDwImage(Ref<DwImage> pixels,
                                          SysImageOrientation orientation = SysImageOrientation::up);
    /// Decodes PNG or JPEG bytes; null for anything else.
    static Ref<SysImage> imageWithData(std::string_view bytes, double scale = 1);
    /// A PNG or JPEG file, its scale taken from "@2x" (or "@3x") before any "~device" suffix of the
    /// name: "Badge@2x~slatea.png" is of scale 2. Null when it cannot be read or decoded.
    static Ref<SysImage> imageWithContentsOfFile(const std::filesystem::path& path);
    /// The scale that a file name carries, as above (1 when none).
    static double scaleOfFileName(const std::filesystem::path& path);

    /// In points, upright (the sides swap for the quarter-turn orientations).
    DwSize size() const;
    double scale() const { return _pixels->scale(); }
    SysImageOrientation imageOrientation() const { return _orientation; }
    bool hasAlpha() const { return _pixels->hasAlpha(); }
    /// The stored pixels, not turned.
    const Ref<DwImage>& dwImage() const { return _pixels; }
    /// PNG bytes of the stored pixels; empty on failure.
    std::string pngData() const { return _pixels->pngData(); }
    std::string jpegData(double quality) const { return _pixels->jpegData(quality); }

    /// The same picture whose column at `leftCapWidth` and row at `topCapHeight` stretch; a cap of 0
    /// stretches the whole side.
    Ref<SysImage> stretchableImageWithLeftCapWidthTopCapHeight(int leftCapWidth, int topCapHeight) const;
    /// The same picture whose centre between the insets tiles; all insets 0 tile the whole picture.
    Ref<SysImage> resizableImageWithCapInsets(const DwEdgeInsets& insets) const;
    int leftCapWidth() const { return static_cast<int>(_caps.left); }
    int topCapHeight() const { return static_cast<int>(_caps.top); }
    const DwEdgeInsets& capInsets() const { return _caps; }
    ResizingMode resizingMode() const { return _mode; }

    void drawAtPoint(DwPoint point) const;
    void drawAtPointBlendModeAlpha(DwPoint point, DwCompositeOperation operation, double alpha) const;
    /// Honours the caps, also when the rectangle is smaller than they are.
    void drawInRect(const DwRect& rect) const;
    void drawInRectBlendModeAlpha(const DwRect& rect, DwCompositeOperation operation, double alpha) const;
    /// The same into a given context.
    void drawInRectInContext(DwContext& context, const DwRect& rect) const;

    std::string description() const override;

private:
    Ref<DwImage> _pixels;
    SysImageOrientation _orientation;
    ResizingMode _mode;
    DwEdgeInsets _caps;
};

/// A loose picture file of `bundle` by the host's resource naming: for a scale-2 tablet the first of
/// "name@2x~slatea.png", "name@2x.png", "name~slatea.png", "name.png" that exists, its scale taken from
/// its file name; handsets look for "~corvo" the same way. Null when there is none or it does not decode.
Ref<SysImage> SysImageNamed(std::string_view name, const Ref<SysBundle>& bundle);

/// Draws `image` as a raw bitmap: upright when the user space points y up (a space flipped by the
/// caller, as brushes do), so upside down in the plain y-down space. Orientation and caps are not
/// applied.
void SysContextDrawRawImage(DwContext& context, const DwRect& rect, const Ref<DwImage>& image);

} // namespace ludora
