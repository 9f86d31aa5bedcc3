/*
 * Draws lines of text inside a shape, shifting each line's origin by the lower left corner of the
 * shape's bounding box; `_origins` must hold an entry for each line.
 */
#include "ludora/host/text/TyFrame.h"

#include <algorithm>

namespace ludora {

TyFrame::TyFrame(std::vector<Ref<TyLine>> lines, std::vector<DwPoint> origins, DwPath path, TyRange stringRange)
    : _lines(std::move(lines))
    , _origins(std::move(origins))
    , _path(std::move(path))
    , _range(stringRange) {}

void TyFrame::drawInContext(DwContext& context) const {
    DwRect box = _path.boundingBox().standardized();
    for (std::size_t i = 0; i < _lines.size(); ++i)
        _lines[i]->drawInContext(context, {box.minX() + _origins[i].x, box.minY() + _origins[i].y});
}

} // namespace ludora
