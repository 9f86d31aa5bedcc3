#pragma once

#include "ludora/host/base/SysDateFormatter.h"
#include "ludora/host/base/SysNumberFormatter.h"

#include <cstdint>
#include <string>

namespace ludora {

/// Gives `formatter` the current locale unless it already has that very locale object.
void _ldUpdateLocale(SysNumberFormatter& formatter);
void _ldUpdateLocale(SysDateFormatter& formatter);

/// The shared formatter of ranks (grouped by threes), in the current locale.
Ref<SysNumberFormatter> ldRankFormatter();

/// `value` in the current locale, grouped by threes or not grouped at all.
std::string ld_formatIntegerWithGrouping(std::int32_t value, bool grouping);
std::string ld_formatUnsignedIntegerWithGrouping(std::uint32_t value, bool grouping);

/// `value` without grouping separators, in the current locale.
std::string LDFormattedStringFromInteger(std::int64_t value);
/// `value` grouped by threes, in the current locale.
std::string LDFormattedStringWithGroupingFromInteger(std::int64_t value);
/// `percent` as the current locale writes a percentage: 25 gives "25%" in English.
std::string LDFormattedStringFromPercentInteger(std::int64_t percent);

} // namespace ludora
