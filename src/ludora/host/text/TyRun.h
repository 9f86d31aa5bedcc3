#pragma once

#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/text/SysAttributedString.h"

#include <memory>
#include <string>

namespace ludora {

class DwContext;

/// A glyph run: a stretch of a line in one face with one set of attributes. Runs split wherever
/// any attribute of the text changes, the library's own keys included, and where a face falls back.
/// Geometry is in points, y up, from the left end of the line's baseline. Use it on the thread
/// that made it.
class TyRun : public SysObject {
public:
    struct Impl;
    explicit TyRun(std::unique_ptr<Impl> impl);
    ~TyRun() override;

    /// The attributes of the text it draws.
    const SysAttributes& attributes() const;
    /// The characters it draws, in the text its line was made of.
    TyRange stringRange() const;
    /// The face that draws it after fallback, as the face table names it ("VantorColorEmoji" for
    /// colour emoji).
    const std::string& fontName() const;
    std::size_t glyphCount() const;
    /// Where it starts along its line.
    double offset() const;
    double width() const;
    double ascent() const;
    double descent() const;
    /// The ink of its glyphs: y is the bottom of the ink, negative below the baseline.
    DwRect imageBounds() const;

    /// Draws its glyphs upright in a y-up space, the line's origin at `lineOrigin`, in the context's
    /// fill colour (patterns included) and through its alpha, operation and shadow.
    void drawInContext(DwContext& context, DwPoint lineOrigin) const;

    Impl& impl() const { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace ludora
