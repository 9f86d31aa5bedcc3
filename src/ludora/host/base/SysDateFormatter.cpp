/*
 * Formats and parses dates through an ICU SimpleDateFormat that is built anew whenever the locale,
 * pattern or offset changes. The setters store the new setting and call rebuild() under the lock,
 * and formatting and parsing take the same lock because the ICU object changes its own state as it
 * works. If ICU refuses the settings there is no format, and the conversions then give empty text
 * or no date.
 */
#include "ludora/host/base/SysDateFormatter.h"

#include <unicode/dtptngen.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>

namespace ludora {

struct SysDateFormatter::Impl {
    std::unique_ptr<icu::SimpleDateFormat> format;
};

namespace {
icu::UnicodeString unicode(const std::string& text) {
    return icu::UnicodeString::fromUTF8(text);
}
} // namespace

SysDateFormatter::SysDateFormatter(Ref<SysLocale> locale)
    : _locale(std::move(locale))
    , _impl(std::make_unique<Impl>()) {
    rebuild();
}

SysDateFormatter::~SysDateFormatter() = default;

// If ICU fails, the skeleton comes back unchanged as the pattern.
std::string SysDateFormatter::dateFormatFromTemplate(const std::string& skeleton, const SysLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(locale.localeIdentifier().c_str()), status));
    if (U_FAILURE(status))
        return skeleton;
    icu::UnicodeString pattern = generator->getBestPattern(unicode(skeleton), status);
    if (U_FAILURE(status))
        return skeleton;
    std::string out;
    pattern.toUTF8String(out);
    return out;
}

// Expects the lock to be held, except in the constructor, where no other thread can know the
// object yet.
void SysDateFormatter::rebuild() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(_locale ? _locale->localeIdentifier().c_str() : "en_US_POSIX");
    _impl->format = std::make_unique<icu::SimpleDateFormat>(unicode(_pattern), locale, status);
    // The former format is gone as well, so dates are never shown with outdated settings.
    if (U_FAILURE(status)) {
        _impl->format.reset();
        return;
    }
    // Strict parsing refuses a month 13 instead of carrying it into the next year.
    _impl->format->setLenient(false);
    // ICU wants milliseconds, so 3600 becomes 3600000. The format takes ownership of the new zone.
    if (_gmtOffset)
        _impl->format->adoptTimeZone(new icu::SimpleTimeZone(*_gmtOffset * 1000, "GMT"));
}

Ref<SysLocale> SysDateFormatter::locale() const {
    std::lock_guard lock(_lock);
    return _locale;
}

void SysDateFormatter::setLocale(Ref<SysLocale> locale) {
    std::lock_guard lock(_lock);
    _locale = std::move(locale);
    rebuild();
}

std::string SysDateFormatter::dateFormat() const {
    std::lock_guard lock(_lock);
    return _pattern;
}

void SysDateFormatter::setDateFormat(std::string pattern) {
    std::lock_guard lock(_lock);
    _pattern = std::move(pattern);
    rebuild();
}

void SysDateFormatter::setTimeZoneSecondsFromGMT(int seconds) {
    std::lock_guard lock(_lock);
    _gmtOffset = seconds;
    rebuild();
}

std::string SysDateFormatter::stringFromDate(SysDate date) const {
    std::lock_guard lock(_lock);
    if (!_impl->format)
        return {};
    icu::UnicodeString text;
    _impl->format->format(date.secondsSince1970 * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<SysDate> SysDateFormatter::dateFromString(const std::string& text) const {
    std::lock_guard lock(_lock);
    if (!_impl->format)
        return std::nullopt;
    icu::UnicodeString input = unicode(text);
    icu::ParsePosition position(0);
    UDate date = _impl->format->parse(input, position);
    // Parsing can succeed on a mere prefix: with "yyyy-MM-dd", "2026-12-28x" stops at index 10 of
    // 11 and is refused here.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return SysDate{date / 1000.0};
}

} // namespace ludora
