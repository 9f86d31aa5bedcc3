#include "ludora/core/LDWhenString.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysDateFormatter.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysNotificationCenter.h"

#include <mutex>

namespace ludora {

namespace {

enum class WhenFormat { FullWeekday, ShortWeekday, LongDate };

/// The three date formatters, made once; their patterns follow the current locale. One lock guards them,
/// since the locale may change on any thread while the screens format on the main thread.
class WhenFormatters {
public:
    static WhenFormatters& shared() {
        static auto* formatters = new WhenFormatters();
        return *formatters;
    }

    std::string format(WhenFormat which, SysDate date) {
        std::lock_guard lock(_lock);
        if (_stale)
            refresh();
        return _formatters[static_cast<int>(which)]->stringFromDate(date);
    }

private:
    WhenFormatters() {
        for (auto& formatter : _formatters)
            formatter = make<SysDateFormatter>();
        _subscription = SysNotificationCenter::defaultCenter().addObserver(SysCurrentLocaleDidChangeNotification,
                                                                           nullptr, [this](const SysNotification&) {
                                                                               std::lock_guard lock(_lock);
                                                                               _stale = true;
                                                                           });
    }

    void refresh() {
        static const char* templates[] = {"EEEEjmm", "EEEjmm", "MMMdy"};
        auto locale = SysLocale::current();
        for (int i = 0; i < 3; ++i) {
            _formatters[i]->setLocale(locale);
            _formatters[i]->setDateFormat(SysDateFormatter::dateFormatFromTemplate(templates[i], *locale));
        }
        _stale = false;
    }

    std::mutex _lock;
    bool _stale = true;
    Ref<SysDateFormatter> _formatters[3];
    SysSubscription _subscription;
};

std::string counted(const char* singular, const char* plural, long count) {
    const char* key = count == 1 && singular ? singular : plural;
    return SysFormat(LDLocalizedString(key), ld_formatIntegerWithGrouping(static_cast<std::int32_t>(count), false));
}

} // namespace

std::string LDAbsoluteTimeAsWhenString(double time) {
    return LDAbsoluteTimeAsWhenStringWithOptions(time, 0);
}

std::string LDAbsoluteTimeAsWhenStringWithOptions(double time, std::uint32_t options) {
    return LDAbsoluteTimeAsWhenStringAt(time, SysDate::now().secondsSince1970, options);
}

std::string LDAbsoluteTimeAsWhenStringAt(double time, double now, std::uint32_t options) {
    double d = time - now;
    double ago = -d;
    if (d > -2)
        return LDLocalizedString("NOW_TIME");
    if (d > -60)
        return counted(nullptr, "RELATIVE_SECONDS_AGO_PLURAL", static_cast<long>(ago));
    if (d > -3600)
        return counted("RELATIVE_MINUTES_AGO_SINGULAR", "RELATIVE_MINUTES_AGO_PLURAL", static_cast<long>(ago / 60));
    if (d > -86400)
        return counted("RELATIVE_HOURS_AGO_SINGULAR", "RELATIVE_HOURS_AGO_PLURAL", static_cast<long>(ago / 3600));
    WhenFormat format =
        d > -604800 ? ((options & LDWhenStringShortWeekday) ? WhenFormat::ShortWeekday : WhenFormat::FullWeekday)
                    : WhenFormat::LongDate;
    return WhenFormatters::shared().format(format, SysDate{time});
}

} // namespace ludora
