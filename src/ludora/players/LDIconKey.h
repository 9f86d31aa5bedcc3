#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysValue.h"
#include "ludora/host/draw/SysImage.h"

#include <functional>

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

/// Loads the picture at `address`. Without an address nothing is loaded and `handler` is never called;
/// otherwise it runs once, on the main queue, with the picture, or with none and error 3 when it did not load.
void LDLoadIconImage(const std::optional<std::string>& address,
                     std::function<void(const Ref<SysImage>& image, const Ref<SysError>& error)> handler);

} // namespace ludora
