#pragma once

#include "ludora/host/base/SysLocale.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludora {

// Additions to texts. A text is UTF-8 in a std::string.

/// `text` without white space and line breaks (any of Unicode's) at either end.
std::string SysStringByTrimmingWhitespaceAndNewlines(std::string_view text);

/// `text` upper-cased by the rules of `locale`.
std::string SysStringUppercase(std::string_view text, const SysLocale& locale);

/// The value of a hexadecimal digit (either case), or -1 for any other character.
int SysHexDigitValue(char c);

/// Whether `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no
/// surrogates and nothing above U+10FFFF.
bool SysStringIsValidUTF8(std::string_view text);

/// What `SysStringByRemovingPercentEscapes` does with a "%" that two hexadecimal digits do not follow.
enum class SysBrokenPercentEscape { fail, keep };

/// `text` with each "%XX" replaced by its byte. A broken escape gives none, or stays as it is with `keep`.
/// The bytes are not checked: the caller says what they must be.
std::optional<std::string>
SysStringByRemovingPercentEscapes(std::string_view text, SysBrokenPercentEscape broken = SysBrokenPercentEscape::fail);

/// `text`'s UTF-8 bytes with "%XX" for every byte that may not stand in a URL as it is, for "%" itself,
/// and for every character of `alsoEscape`.
std::string SysStringByAddingPercentEscapes(std::string_view text, std::string_view alsoEscape = {});

/// Two hexadecimal digits for each of `length` bytes, upper-case unless `lowercase`.
std::string SysHexString(const void* bytes, std::size_t length, bool lowercase = false);

/// A new random UUID as "6BA7B810-9DAD-41D1-80B4-00C04FD430C8".
std::string SysUUIDString();

/// The version-4 UUID text of 16 random bytes: the version and variant bits are set, the rest kept.
std::string SysUUIDStringFromRandomBytes(const std::array<std::uint8_t, 16>& bytes);

/// The order of two texts for people of the current locale, ignoring case: -1, 0 or 1.
int SysStringLocalizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

/// The words of `text` in order, as the locale-neutral word rules find them (no spaces or punctuation).
std::vector<std::string> SysStringWords(std::string_view text);

/// Whether `part` occurs in `text` when case and accents are ignored ("José" contains "jose"). An
/// empty `part` occurs in every text.
bool SysStringContainsIgnoringCaseAndDiacritics(std::string_view text, std::string_view part);

/// Whether `text` begins with `prefix` when case and accents are ignored. An empty `prefix` begins every text.
bool SysStringHasPrefixIgnoringCaseAndDiacritics(std::string_view text, std::string_view prefix);

/// The texts one after another with `separator` between them.
std::string SysStringJoin(const std::vector<std::string>& texts, std::string_view separator);

/// The host's 32-bit hash of a text (FNV-1a over its UTF-8 bytes). It is fixed: the service computes the
/// same value, so it must never change.
std::uint32_t SysStringHash(std::string_view text);

} // namespace ludora
