#pragma once

#include "ludora/look/brushes/LDThemeBrush.h"

#include <functional>

namespace ludora {

/// Draws with one of two brushes, chosen by a test of the input. Its own size and scale are the root's.
class LDConditionBrush : public LDThemeBrush {
public:
    using Predicate = std::function<bool(const SysValue& input)>;

    Ref<LDBrush> copy() const override { return copyAs<LDConditionBrush>(); }
    /// The yes-brush when the predicate holds for the input, else the no-brush; a missing one draws nothing.
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override;

    const Predicate& predicate() const { return _predicate; }
    void setPredicate(Predicate predicate) { _predicate = std::move(predicate); }
    const Ref<LDThemeBrush>& yesBrush() const { return _yesBrush; }
    void setYesBrush(Ref<LDThemeBrush> brush) { _yesBrush = std::move(brush); }
    const Ref<LDThemeBrush>& noBrush() const { return _noBrush; }
    void setNoBrush(Ref<LDThemeBrush> brush) { _noBrush = std::move(brush); }

protected:
    void copyFieldsTo(LDBrush& brush) const override;

private:
    Predicate _predicate;
    Ref<LDThemeBrush> _yesBrush;
    Ref<LDThemeBrush> _noBrush;
};

} // namespace ludora
