#pragma once

#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/text/TyParagraphStyle.h"

#include <optional>
#include <string>

namespace ludora {

// Plain text in one font, measured and drawn into the calling thread's current context (y down,
// the top left of the text at the point or rectangle given), in the context's fill colour.
// No text (or an empty one) draws nothing and measures (0, 0); a null font is the system font at 12.
// A negative width leaves no room, as 0 does.

/// The alignment of plain drawing, as labels number it.
enum class SysTextAlignment { left = 0, center = 1, right = 2 };

/// Where a line that shrank to fit sits: on the baseline it would have had, centred on where it would
/// have been, or at the top.
enum class SysBaselineAdjustment { alignBaselines = 0, alignCenters = 1, none = 2 };

/// On one line a paragraph, without a width limit.
DwSize SysStringSizeWithFont(const std::optional<std::string>& text, const Ref<SysFont>& font);
/// Broken into lines within `size`; lines below its height are left out.
DwSize SysStringSizeWithFontConstrainedToSize(const std::optional<std::string>& text, const Ref<SysFont>& font,
                                              DwSize size, TyLineBreakMode mode = TyLineBreakMode::wordWrap);
/// On one line cut to `width` as `mode` says.
DwSize SysStringSizeWithFontForWidth(const std::optional<std::string>& text, const Ref<SysFont>& font, double width,
                                     TyLineBreakMode mode);
/// On one line, the font shrunk as far as `minFontSize` to fit `width`; `actualFontSize` receives the
/// size used. What still does not fit is cut as `mode` says.
DwSize SysStringSizeWithFontMinFontSize(const std::optional<std::string>& text, const Ref<SysFont>& font,
                                        double minFontSize, double* actualFontSize, double width, TyLineBreakMode mode);

/// Broken into lines within `rect`; answers the size drawn.
DwSize SysStringDrawInRect(const std::optional<std::string>& text, const DwRect& rect, const Ref<SysFont>& font,
                           TyLineBreakMode mode = TyLineBreakMode::wordWrap,
                           SysTextAlignment alignment = SysTextAlignment::left, double lineSpacing = 0);
/// On one line from `point`, shrunk as far as `minFontSize` to fit `width`; without `drawEmoji` the
/// colour-emoji glyphs are left out (their room stays). Answers the size drawn.
DwSize SysStringDrawAtPointForWidth(const std::optional<std::string>& text, DwPoint point, double width,
                                    const Ref<SysFont>& font, double minFontSize, double* actualFontSize,
                                    TyLineBreakMode mode, SysBaselineAdjustment adjustment, bool drawEmoji = true);

} // namespace ludora
