#pragma once

#include "ludora/host/text/TyLine.h"

namespace ludora {

/// Breaks attributed text into lines one at a time. Any thread, one call at a time.
class TyTypesetter : public SysObject {
public:
    explicit TyTypesetter(Ref<SysAttributedString> string);

    /// How many characters from `start` go on a line `width` wide (no limit at 1e6 or more), breaking
    /// between words where it can and within a word where it must; a line break ends a line and goes
    /// with it. Never 0 while `start` lies within the text; 0 at or after its end.
    std::size_t suggestLineBreak(std::size_t start, double width) const;
    /// A line of the characters of `range`; a line break at its end is held but not shown.
    Ref<TyLine> createLine(TyRange range) const;

private:
    Ref<SysAttributedString> _string;
};

} // namespace ludora
