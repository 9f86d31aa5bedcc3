#pragma once

#include "ludora/host/text/TyFrame.h"

namespace ludora {

/// Sets attributed text in shapes. The paragraph style of the text's first character rules the frame:
/// its alignment, its break mode (modes 2 to 5 give one line a paragraph, and 3 to 5 put "…" where
/// the text is cut), its line heights and spacing. Any thread, one call at a time.
class TyFramesetter : public SysObject {
public:
    explicit TyFramesetter(Ref<SysAttributedString> string);

    const Ref<SysAttributedString>& attributedString() const { return _string; }

    /// A frame of `range` (a length of 0 runs to the end) in the bounding box of `path` (y up). Only
    /// lines whose bottom lies within the height are kept; with `hangingDescenders` a line is kept
    /// when its baseline does, its descent hanging below. A width of no limit (at least 1e6) lays out
    /// without breaking lines.
    Ref<TyFrame> createFrame(TyRange range, const DwPath& path, bool hangingDescenders = false) const;
    Ref<TyFrame> createFrame(TyRange range, const DwRect& rect, bool hangingDescenders = false) const;

private:
    Ref<SysAttributedString> _string;
};

} // namespace ludora
