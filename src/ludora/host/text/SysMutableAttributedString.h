#pragma once

#include "ludora/host/text/SysAttributedString.h"

namespace ludora {

/// An attributed string that can change. One thread at a time; hand out a `copy()` to share it.
class SysMutableAttributedString : public SysAttributedString {
public:
    using SysAttributedString::SysAttributedString;

    /// Sets `key` to `value` over `range`, keeping the other keys. A null value removes the key.
    void addAttribute(std::string_view key, SysValue value, TyRange range);
    void addAttributes(const SysAttributes& attributes, TyRange range);
    void removeAttribute(std::string_view key, TyRange range);
    /// Replaces all attributes over `range`.
    void setAttributes(SysAttributes attributes, TyRange range);

    void appendAttributedString(const SysAttributedString& other);
    void appendString(std::string_view text, const SysAttributes& attributes = {});

private:
    /// Splits runs so that one starts at `index`; answers that run's position.
    std::size_t splitAt(std::size_t index);
    template <class Change> void changeRuns(TyRange range, Change&& change);
};

} // namespace ludora
