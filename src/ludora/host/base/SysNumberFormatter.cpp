/*
 * Turns numbers into localised text through one ICU formatter that is kept between calls. The
 * constructor and each setter store their setting and then rebuild that formatter from the style,
 * locale and grouping, and the two string methods only use it. One mutex covers the settings and
 * the ICU object, so a call sees either the old set-up or the new one.
 */
#include "ludora/host/base/SysNumberFormatter.h"

#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>

namespace ludora {

struct SysNumberFormatter::Impl {
    std::unique_ptr<icu::NumberFormat> format;
};

SysNumberFormatter::SysNumberFormatter(Style style, Ref<SysLocale> locale)
    : _style(style)
    , _locale(std::move(locale))
    , _impl(std::make_unique<Impl>()) {
    rebuild();
}

SysNumberFormatter::~SysNumberFormatter() = default;

// Expects the caller to hold the lock; the constructor needs none, as the object is not shared
// yet.
void SysNumberFormatter::rebuild() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(_locale ? _locale->localeIdentifier().c_str() : "en_US");
    _impl->format.reset(_style == Style::Percent ? icu::NumberFormat::createPercentInstance(locale, status)
                                                 : icu::NumberFormat::createInstance(locale, status));
    // With no ICU formatter left, the string methods fall back to plain C++ text, where 2.5 gives
    // "2.500000".
    if (U_FAILURE(status) || !_impl->format) {
        _impl->format.reset();
        return;
    }
    // The grouping settings reach decimal formatters only. With grouping on, size 3 and "en_US",
    // 1234567 becomes "1,234,567"; with it off, "1234567".
    if (_style == Style::Decimal) {
        _impl->format->setGroupingUsed(_grouping);
        _impl->format->setMaximumFractionDigits(0);
    }
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(_impl->format.get()); decimal && _style == Style::Decimal)
        decimal->setGroupingSize(_groupingSize);
}

Ref<SysLocale> SysNumberFormatter::locale() const {
    std::lock_guard lock(_lock);
    return _locale;
}

void SysNumberFormatter::setLocale(Ref<SysLocale> locale) {
    std::lock_guard lock(_lock);
    _locale = std::move(locale);
    rebuild();
}

void SysNumberFormatter::setUsesGroupingSeparator(bool uses) {
    std::lock_guard lock(_lock);
    _grouping = uses;
    rebuild();
}

void SysNumberFormatter::setGroupingSize(int size) {
    std::lock_guard lock(_lock);
    _groupingSize = size;
    rebuild();
}

std::string SysNumberFormatter::stringFromNumber(double number) const {
    std::lock_guard lock(_lock);
    if (!_impl->format)
        return std::to_string(number);
    icu::UnicodeString text;
    _impl->format->format(number, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string SysNumberFormatter::stringFromInteger(std::int64_t number) const {
    std::lock_guard lock(_lock);
    if (!_impl->format)
        return std::to_string(number);
    icu::UnicodeString text;
    _impl->format->format(static_cast<int64_t>(number), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace ludora
