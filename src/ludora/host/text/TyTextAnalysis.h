#pragma once

#include "ludora/host/text/TyRange.h"

#include <string_view>
#include <vector>

namespace ludora {

// What a text says of itself, in the text layer's index unit (characters).

/// Whether the text's natural direction is right to left: that of its first character with a strong
/// direction (left to right when it has none).
bool TyIsNaturallyRightToLeft(std::string_view text);

/// The words of a text in order, by the locale-independent word rules; white space and punctuation
/// between them belong to no word.
std::vector<TyRange> TyWordRanges(std::string_view text);

} // namespace ludora
