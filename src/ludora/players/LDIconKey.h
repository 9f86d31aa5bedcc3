#pragma once

#include "ludora/host/base/SysValue.h"

#include <optional>
#include <string>

namespace ludora {

/// The key under which a record's icons hold the picture for this device:
/// `tabletKey` on a tablet; on a handset `handsetKey`, or its "-hi-res" form
/// when the main screen's scale is 2 or more. The screen is asked once per process.
std::string LDIconKey(const std::string& tabletKey, const std::string& handsetKey);

/// The URL text under that key in `icons`, when there is one.
std::optional<std::string> LDIconURL(const std::optional<SysDictionary>& icons, const std::string& tabletKey,
                                     const std::string& handsetKey);

} // namespace ludora
