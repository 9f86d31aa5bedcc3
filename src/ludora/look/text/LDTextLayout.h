#pragma once

#include "ludora/host/draw/DwPath.h"
#include "ludora/host/text/SysAttributedString.h"
#include "ludora/host/text/TyLine.h"

#include <cstdint>
#include <vector>

namespace ludora {

/// How the text renderer sets its lines: the text, a rectangle or a path, a line limit and a leading.
/// Coordinates are y up; a line's origin is the left end of its baseline. What a layout computes, it
/// computes once, on first need, and keeps: later setters store their value and change nothing
/// already computed (the renderer sets a second frame after measuring and relies on this).
class LDTextLayout {
public:
    virtual ~LDTextLayout() = default;

    /// First line first.
    virtual const std::vector<Ref<TyLine>>& lines() = 0;
    /// One for each line, in the same order.
    virtual const std::vector<DwPoint>& lineOrigins() = 0;
    /// The size the laid-out lines fill; `range`, when given, receives the characters they hold.
    virtual DwSize suggestFrameSizeFitsRange(TyRange* range) = 0;

    virtual const Ref<const DwPath>& path() const = 0;
    virtual void setPath(Ref<const DwPath> path) = 0;
    virtual DwRect frame() const = 0;
    virtual void setFrame(const DwRect& frame) = 0;
    virtual const Ref<SysAttributedString>& attributedString() const = 0;
    virtual void setAttributedString(Ref<SysAttributedString> string) = 0;
    /// 0 for no limit.
    virtual std::uint32_t numberOfLines() const = 0;
    virtual void setNumberOfLines(std::uint32_t lines) = 0;
    virtual float leading() const = 0;
    virtual void setLeading(float leading) = 0;
};

/// A frame with "no limit" read into numbers a layout can use: a width not above 0 becomes the
/// largest finite float, a height not above 0 or above 1e7 becomes 1e7.
DwRect LDClampedTextFrame(const DwRect& frame);

} // namespace ludora
