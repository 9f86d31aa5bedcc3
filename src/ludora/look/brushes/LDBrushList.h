#pragma once

#include "ludora/look/brushes/LDThemeBrush.h"

#include <vector>

namespace ludora {

/// Draws several brushes over each other, first to last, in the same rectangle. Its own size and scale are
/// the root's.
class LDBrushList : public LDThemeBrush {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDBrushList>(); }
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override {
        for (const auto& brush : _brushList)
            if (brush)
                brush->drawInRectWithContextInput(rect, context, input);
    }

    const std::vector<Ref<LDBrush>>& brushList() const { return _brushList; }
    void setBrushList(std::vector<Ref<LDBrush>> brushes) { _brushList = std::move(brushes); }

protected:
    void copyFieldsTo(LDBrush& brush) const override {
        LDThemeBrush::copyFieldsTo(brush);
        static_cast<LDBrushList&>(brush)._brushList = _brushList;
    }

private:
    std::vector<Ref<LDBrush>> _brushList;
};

} // namespace ludora
