#pragma once

#include "ludora/host/text/TyFramesetter.h"
#include "ludora/look/text/LDTextLayout.h"

namespace ludora {

/// Lines broken and placed by the text layer's framesetter and measured by their typographic bounds
/// (ascent, descent, advance). In a rectangle the last line's descent may hang below it.
class LDTypographicLayout : public SysObject, public LDTextLayout {
public:
    /// The framesetter of the text, made on first call.
    const Ref<TyFramesetter>& tyFramesetter();
    /// The frame of the whole text in the path, or else in the frame rectangle; made on first call.
    const Ref<TyFrame>& tyFrame();

    const std::vector<Ref<TyLine>>& lines() override;
    const std::vector<DwPoint>& lineOrigins() override;
    /// Measured on each call: the widest of the counted lines, and the distance from the top of the
    /// frame to the bottom of the last counted one.
    DwSize suggestFrameSizeFitsRange(TyRange* range) override;

    const Ref<const DwPath>& path() const override { return _path; }
    void setPath(Ref<const DwPath> path) override { _path = std::move(path); }
    DwRect frame() const override { return _frame; }
    /// Stores the frame with "no limit" read in (LDClampedTextFrame).
    void setFrame(const DwRect& frame) override { _frame = LDClampedTextFrame(frame); }
    const Ref<SysAttributedString>& attributedString() const override { return _string; }
    void setAttributedString(Ref<SysAttributedString> string) override { _string = std::move(string); }
    std::uint32_t numberOfLines() const override { return _numberOfLines; }
    void setNumberOfLines(std::uint32_t lines) override { _numberOfLines = lines; }
    /// Kept and answered; this layout does not use it.
    float leading() const override { return _leading; }
    void setLeading(float leading) override { _leading = leading; }

private:
    Ref<TyFramesetter> _framesetter;
    Ref<TyFrame> _textFrame;
    std::vector<DwPoint> _positions;
    bool _positionsFilled = false;
    DwRect _frame;
    Ref<const DwPath> _path;
    Ref<SysAttributedString> _string;
    std::uint32_t _numberOfLines = 0;
    float _leading = 0;
};

} // namespace ludora
