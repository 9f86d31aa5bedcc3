#pragma once

#include "ludora/host/base/SysBundle.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ludora {

// What the library reads of a game's bundle. Each answers none, false or empty for no bundle.

/// The bundle's invite sound "LDInvite" as .ogg, else .aif, else .wav; none when it has none.
std::optional<std::filesystem::path> _ldPathForInviteSound(const Ref<SysBundle>& bundle);
/// The store metadata beside the bundle, read once per bundle object; empty when there is none.
SysDictionary _ldMelodexMetadata(const Ref<SysBundle>& bundle);
/// The build version of the information dictionary.
std::optional<std::string> _ldBundleVersion(const Ref<SysBundle>& bundle);
/// The display name, else the name, of the information dictionary, in the user's language.
std::optional<std::string> _ldLocalizedName(const Ref<SysBundle>& bundle);

std::optional<std::string> _ldItemName(const Ref<SysBundle>& bundle);
bool _ldIsArenetEnabled(const Ref<SysBundle>& bundle);
bool _ldIsArenetEverEnabled(const Ref<SysBundle>& bundle);
/// For the home screen: whether the game has ever taken part in Arenet.
bool _ldArenetEnabled(const Ref<SysBundle>& bundle);
std::optional<std::int64_t> _ldTolvID(const Ref<SysBundle>& bundle);
std::optional<std::int64_t> _ldExternalVersion(const Ref<SysBundle>& bundle);
std::optional<SysDate> _ldPurchaseDate(const Ref<SysBundle>& bundle);

} // namespace ludora
