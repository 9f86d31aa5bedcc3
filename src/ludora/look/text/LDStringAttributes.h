#pragma once

#include <string_view>

namespace ludora {

// Keys of the toolkit's styled text, read by the text renderer. Besides these, styled text carries
// the text layer's font and paragraph style and asks for the drawing context's colour
// (TyFontAttributeName, TyParagraphStyleAttributeName, TyForegroundColorFromContextAttributeName).

/// A string or an attributed string: the token shown where text of this stretch is cut at the end of
/// the last visible line. A stretch of one value is a truncation cluster, fitted on its own.
inline constexpr std::string_view LDStringAttributeTruncationSymbol = "LDTruncationSymbol";
/// A SysColor: the shadow of the run, over the renderer's own.
inline constexpr std::string_view LDStringAttributeShadowColor = "LDShadowColor";
/// A SysSizeValue: the shadow's offset, over the renderer's own; a positive height is lower on screen.
inline constexpr std::string_view LDStringAttributeShadowOffset = "LDShadowOffset";
/// A SysColor: fill and stroke of the run, and of the runs after it in the same drawing.
inline constexpr std::string_view LDStringAttributeForegroundColor = "LDForegroundColor";
/// Any value: the part of a header segment's label drawn in the secondary colour.
inline constexpr std::string_view LDStringAttributeSegmentedControlSecondaryLabelMarker = "LDSecondaryLabelMarker";

} // namespace ludora
