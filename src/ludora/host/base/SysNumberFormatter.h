#pragma once

#include "ludora/host/base/SysLocale.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace ludora {

/// Numbers as text in a locale's digits and separators. Safe to use from any thread.
class SysNumberFormatter : public SysObject {
public:
    enum class Style { Decimal, Percent };

    explicit SysNumberFormatter(Style style = Style::Decimal, Ref<SysLocale> locale = SysLocale::current());
    ~SysNumberFormatter() override;

    Ref<SysLocale> locale() const;
    void setLocale(Ref<SysLocale> locale);
    void setUsesGroupingSeparator(bool uses);
    void setGroupingSize(int size);

    /// Integers as whole numbers; a percent formatter shows 0.25 as the locale's "25 %".
    std::string stringFromNumber(double number) const;
    std::string stringFromInteger(std::int64_t number) const;

private:
    void rebuild();

    struct Impl;
    mutable std::mutex _lock;
    Style _style;
    Ref<SysLocale> _locale;
    bool _grouping = false;
    int _groupingSize = 3;
    std::unique_ptr<Impl> _impl;
};

} // namespace ludora
