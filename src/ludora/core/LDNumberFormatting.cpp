/*
 * Turns whole numbers, ranks and percentages into text in the user's current locale. Each kind has
 * one formatter that lives as long as the process, and each accessor brings its locale up to date
 * before handing it out. The public functions only choose the formatter and pass the value on.
 */
#include "ludora/core/LDNumberFormatting.h"

namespace ludora {

namespace {

Ref<SysNumberFormatter> makeFormatter(SysNumberFormatter::Style style, bool grouping) {
    auto formatter = make<SysNumberFormatter>(style);
    if (style == SysNumberFormatter::Style::Decimal) {
        // The flag alone decides whether groups appear: in English 1234567 becomes "1,234,567"
        // with it and "1234567" without it. The group size is set in both cases.
        formatter->setUsesGroupingSeparator(grouping);
        formatter->setGroupingSize(3);
    }
    return formatter;
}

// Formatters are costly to make: each kind is made once and follows the locale on every use.
SysNumberFormatter& sharedIntegerFormatter() {
    // Grouped and ungrouped numbers have separate formatters, so no call has to switch the flag on
    // a shared object.
    static auto* formatter = new Ref<SysNumberFormatter>(makeFormatter(SysNumberFormatter::Style::Decimal, false));
    _ldUpdateLocale(**formatter);
    return **formatter;
}

SysNumberFormatter& sharedIntegerWithGroupingFormatter() {
    static auto* formatter = new Ref<SysNumberFormatter>(makeFormatter(SysNumberFormatter::Style::Decimal, true));
    _ldUpdateLocale(**formatter);
    return **formatter;
}

SysNumberFormatter& sharedPercentageFormatter() {
    static auto* formatter = new Ref<SysNumberFormatter>(makeFormatter(SysNumberFormatter::Style::Percent, false));
    _ldUpdateLocale(**formatter);
    return **formatter;
}

} // namespace

void _ldUpdateLocale(SysNumberFormatter& formatter) {
    auto current = SysLocale::current();
    if (formatter.locale() != current)
        formatter.setLocale(std::move(current));
}

void _ldUpdateLocale(SysDateFormatter& formatter) {
    auto current = SysLocale::current();
    if (formatter.locale() != current)
        formatter.setLocale(std::move(current));
}

Ref<SysNumberFormatter> ldRankFormatter() {
    // Separate from the grouped formatter above because callers receive this object itself: a
    // setting they change on it stays for later users of ranks, but does not reach the other
    // number texts.
    static auto* formatter = new Ref<SysNumberFormatter>(makeFormatter(SysNumberFormatter::Style::Decimal, true));
    _ldUpdateLocale(**formatter);
    return *formatter;
}

std::string ld_formatIntegerWithGrouping(std::int32_t value, bool grouping) {
    return grouping ? sharedIntegerWithGroupingFormatter().stringFromInteger(value)
                    : sharedIntegerFormatter().stringFromInteger(value);
}

std::string ld_formatUnsignedIntegerWithGrouping(std::uint32_t value, bool grouping) {
    return grouping ? sharedIntegerWithGroupingFormatter().stringFromInteger(value)
                    : sharedIntegerFormatter().stringFromInteger(value);
}

std::string LDFormattedStringFromInteger(std::int64_t value) {
    return sharedIntegerFormatter().stringFromInteger(value);
}

std::string LDFormattedStringWithGroupingFromInteger(std::int64_t value) {
    return sharedIntegerWithGroupingFormatter().stringFromInteger(value);
}

std::string LDFormattedStringFromPercentInteger(std::int64_t percent) {
    // The percent style multiplies by 100, so the whole percentage is turned into a fraction
    // first: 25 is passed as 0.25.
    return sharedPercentageFormatter().stringFromNumber(static_cast<double>(percent) / 100.0);
}

} // namespace ludora
