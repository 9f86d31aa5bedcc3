#pragma once

#include "ludora/host/base/SysValue.h"

#include <string>
#include <string_view>

namespace ludora {

/// The text that stands in a description for a secret.
inline constexpr const char* LDHiddenSecretText = "<hidden>";

/// Whether a value under `key` is a secret that no log may show: "password",
/// and every key containing "token" or "ticket" in any letter case.
bool LDIsSecretKey(std::string_view key);

/// A copy of `value` in which every secret, at any depth (dictionaries, arrays,
/// the user information of errors), is replaced by LDHiddenSecretText. Records
/// inside hide their own secrets when they describe themselves.
SysValue LDHidingSecrets(const SysValue& value);

/// The printed form of a value with its secrets hidden; "(null)" for none.
std::string LDDescriptionHidingSecrets(const SysValue& value);

/// Whether a value under `key` of a pushed notice (or of a dictionary shaped like one, such as a relay push) is a
/// secret: what LDIsSecretKey says, and the one-letter push keys "s" (session token), "r" (relay token) and "P"
/// (push token). Elsewhere "s" and "r" are ordinary keys, so only logs of pushes use this.
bool LDIsPushSecretKey(std::string_view key);

/// LDHidingSecrets for a push: also hides the push keys at any depth.
SysValue LDHidingPushSecrets(const SysValue& value);
std::string LDDescriptionHidingPushSecrets(const SysValue& value);

} // namespace ludora
