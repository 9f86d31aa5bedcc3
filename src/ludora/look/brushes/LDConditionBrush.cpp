/*
 * Tests the input once per draw and hands the same rectangle, context and input on to one of two
 * brushes.
 */
#include "ludora/look/brushes/LDConditionBrush.h"

namespace ludora {

void LDConditionBrush::drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const {
    // Calling an empty std::function throws, so a missing predicate is caught here and counts as
    // false.
    bool holds = _predicate && _predicate(input);
    if (const auto& brush = holds ? _yesBrush : _noBrush)
        brush->drawInRectWithContextInput(rect, context, input);
}

void LDConditionBrush::copyFieldsTo(LDBrush& brush) const {
    LDThemeBrush::copyFieldsTo(brush);
    auto& copy = static_cast<LDConditionBrush&>(brush);
    copy._predicate = _predicate;
    copy._yesBrush = _yesBrush;
    copy._noBrush = _noBrush;
}

} // namespace ludora
