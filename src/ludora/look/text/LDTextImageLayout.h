#pragma once

#include "ludora/look/text/LDTextLayout.h"

namespace ludora {

/// Lines broken one by one by the text layer's typesetter and stacked by the ink of their glyphs, so
/// that the visible text, not the faces' ascent and descent, fills the frame: `leading` points of
/// space between the ink of two lines (2 when not above 0). Lays out in its frame, never in its path.
class LDTextImageLayout : public SysObject, public LDTextLayout {
public:
    /// The kept lines: those whose ink fits the frame's height, up to the line limit.
    const std::vector<Ref<TyLine>>& lines() override;
    const std::vector<DwPoint>& lineOrigins() override;
    /// The size the kept lines' ink fills, rounded up; the range starts at 0 and counts the characters
    /// of the kept lines.
    DwSize suggestFrameSizeFitsRange(TyRange* range) override;

    /// Kept and answered; this layout does not lay out in it.
    const Ref<const DwPath>& path() const override { return _path; }
    void setPath(Ref<const DwPath> path) override { _path = std::move(path); }
    DwRect frame() const override { return _frame; }
    void setFrame(const DwRect& frame) override { _frame = frame; }
    const Ref<SysAttributedString>& attributedString() const override { return _string; }
    void setAttributedString(Ref<SysAttributedString> string) override { _string = std::move(string); }
    std::uint32_t numberOfLines() const override { return _numberOfLines; }
    void setNumberOfLines(std::uint32_t lines) override { _numberOfLines = lines; }
    float leading() const override { return _leading > 0 ? _leading : 2.0f; }
    void setLeading(float leading) override { _leading = leading; }

private:
    void computeLines();

    bool _computed = false;
    std::vector<Ref<TyLine>> _lines;
    std::vector<DwPoint> _lineOrigins;
    DwSize _filledFrameSize;
    TyRange _fitRange;
    DwRect _frame;
    Ref<const DwPath> _path;
    Ref<SysAttributedString> _string;
    std::uint32_t _numberOfLines = 0;
    float _leading = 0;
};

} // namespace ludora
