#pragma once

#include "ludora/host/draw/DwPath.h"
#include "ludora/host/text/TyLine.h"

#include <vector>

namespace ludora {

/// Lines of text set in a shape by a framesetter: only the lines that fit. Y up; the origins are
/// the left ends of the baselines, from the bottom left of the shape's bounding box. Immutable.
class TyFrame : public SysObject {
public:
    TyFrame(std::vector<Ref<TyLine>> lines, std::vector<DwPoint> origins, DwPath path, TyRange stringRange);

    const std::vector<Ref<TyLine>>& lines() const { return _lines; }
    /// One for each line, in the same order.
    const std::vector<DwPoint>& lineOrigins() const { return _origins; }
    const DwPath& path() const { return _path; }
    /// The characters the frame was asked to hold.
    TyRange stringRange() const { return _range; }

    /// Draws every line at its origin, in a y-up space.
    void drawInContext(DwContext& context) const;

private:
    std::vector<Ref<TyLine>> _lines;
    std::vector<DwPoint> _origins;
    DwPath _path;
    TyRange _range;
};

} // namespace ludora
