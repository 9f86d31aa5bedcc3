#pragma once

#include "ludora/host/base/SysDate.h"
#include "ludora/host/base/SysLocale.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ludora {

/// Dates as text, and text back to dates, by a pattern ("yyyy-MM-dd"). Safe to use from any thread.
class SysDateFormatter : public SysObject {
public:
    explicit SysDateFormatter(Ref<SysLocale> locale = SysLocale::current());
    ~SysDateFormatter() override;

    /// The pattern that best shows the fields of `skeleton` ("EEEEjmm", "MMMdy") in `locale`.
    static std::string dateFormatFromTemplate(const std::string& skeleton, const SysLocale& locale);

    Ref<SysLocale> locale() const;
    void setLocale(Ref<SysLocale> locale);
    std::string dateFormat() const;
    void setDateFormat(std::string pattern);
    /// The time zone as a fixed offset; without one the machine's own zone is used.
    void setTimeZoneSecondsFromGMT(int seconds);

    std::string stringFromDate(SysDate date) const;
    /// The date that `text` shows, read strictly; none when it does not match the pattern.
    std::optional<SysDate> dateFromString(const std::string& text) const;

private:
    void rebuild();

    struct Impl;
    mutable std::mutex _lock;
    Ref<SysLocale> _locale;
    std::string _pattern;
    std::optional<int> _gmtOffset;
    std::unique_ptr<Impl> _impl;
};

} // namespace ludora
