#pragma once

#include "ludora/host/base/SysObject.h"

#include <string>
#include <string_view>

namespace ludora {

class SysFont;

/// The text of `key` in the picker's strings table; the key is its own English text.
std::string LDPeerPickerText(std::string_view key);

/// `text` when it fits `width` on one line in `font`; otherwise cut at the end, white space trimmed, with an
/// ellipsis, until it fits. A text of one or two characters is never cut.
std::string tailTruncateStringToFit(const std::string& text, const Ref<SysFont>& font, double width);

} // namespace ludora
