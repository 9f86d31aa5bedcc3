#pragma once

#include "ludora/host/text/TyParagraphStyle.h"
#include "ludora/look/text/LDTypelineRenderer.h"

#include <cstdint>

namespace ludora {

// Sizing and drawing styled text without a view. Each attributed string gets a text renderer, kept in
// one cache of 32 entries keyed by a copy of the string (equal strings share one), so that measuring
// and then drawing a string lays it out once. A caller holds the renderer it works with for as long as
// it works, so an entry evicted meanwhile is never pulled from under it. Main thread.

/// The string's renderer from the cache; null when it has none.
Ref<LDTypelineRenderer> _ldRenderer(const Ref<SysAttributedString>& string);
/// Keeps the renderer for the string.
void _ldSetRenderer(const Ref<SysAttributedString>& string, const Ref<LDTypelineRenderer>& renderer);
/// A new renderer for the string (centred vertically, the renderer's defaults otherwise), kept in the
/// cache; it knows whether the string has two or more truncation clusters.
Ref<LDTypelineRenderer> _ldInstantiateTypelineRenderer(const Ref<SysAttributedString>& string);

/// `_ldSizeWithConstraints` without limits.
DwSize _ldSize(const Ref<SysAttributedString>& string);
/// The size the string needs within `constraints`. A string with a cached renderer answers that
/// renderer's bounds size, whatever the constraints: the size last measured or drawn.
DwSize _ldSizeWithConstraints(const Ref<SysAttributedString>& string, DwSize constraints);
/// Draws the string in `bounds` of the context (y down), centred vertically; a string of several
/// truncation clusters draws each in the room the ones before it left, until less than 40 points remain.
void _ldDrawInContextBounds(const Ref<SysAttributedString>& string, DwContext& context, const DwRect& bounds);
/// The same (font fitting is switched on around it, but drawing does not use it).
void _ldDrawAdjustingFontSizeInContextBounds(const Ref<SysAttributedString>& string, DwContext& context,
                                             const DwRect& bounds);
/// The size of the string on lines `width` wide at its own font size; `actualFontSize` receives the
/// size that would fit, down to `minFontSize`. The renderer keeps that minimum.
DwSize _ldSizeWithMinFontSizeActualFontSizeForWidth(const Ref<SysAttributedString>& string, float minFontSize,
                                                    float* actualFontSize, float width);

/// A paragraph style; a line height of 0 sets no line-height limits, any other makes every line
/// exactly that high.
Ref<TyParagraphStyle> _ldTyParagraphStyleWithLineBreakModeTextAlignmentLineHeightLeading(std::uint8_t mode,
                                                                                         std::uint8_t alignment,
                                                                                         float lineHeight,
                                                                                         float leading);
Ref<TyParagraphStyle> _ldTyParagraphStyleWithLineBreakMode(std::uint8_t mode);

} // namespace ludora
