#pragma once

// Pango's side of the text layer. Not part of the public headers: it includes Pango's.

#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyParagraphStyle.h"

#include <pango/pangocairo.h>

namespace ludora {

/// This thread's font map and a layout context measuring in points (72 per inch, no
/// hinting of metrics, so that sizes do not depend on the scale drawn at). Refreshed when
/// fonts are registered.
PangoContext* TyPangoContext();
/// A new description of the font; the caller frees it.
PangoFontDescription* TyCreateFontDescription(const TyFont& font);
/// Where a line of `lineWidth` starts in a box of `boxWidth` under `alignment`, where Pango does not place it
/// itself; a natural line starts at the right when it runs right to left.
/// `text`, or where it is not UTF-8, a copy with each broken sequence replaced by U+FFFD.
std::string TyValidUTF8(std::string text);
double TyAlignedLineX(TyTextAlignment alignment, bool rightToLeft, double lineWidth, double boxWidth);

} // namespace ludora
