/*
 * Splits a cell into two halves with a one-point separator between them, each half holding a
 * contents view that is made when first asked for. Getters and setters both go through replace(),
 * which keeps the slots and the subviews in step. Layout and reuse read the slots directly, so
 * they create no view for a half that nobody has used.
 */
#include "ludora/tables/LDDualThreeLineCellContents.h"

#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/GradientSeparator.h"

#include <cmath>

namespace ludora {

LDDualThreeLineCellContents::LDDualThreeLineCellContents()
    : SysView(DwRect{}) {}

void LDDualThreeLineCellContents::didConstruct() {
    SysView::didConstruct();
    _separatorView = make<GradientSeparator>();
    addSubview(_separatorView);
}

Ref<LDUITheme> LDDualThreeLineCellContents::theme() const {
    return LDUITheme::sharedTheme();
}

const Ref<LDMultilineCellContentView>& LDDualThreeLineCellContents::topContents() {
    // Goes through the setter so that the new view is also added as a subview and laid out.
    if (!_topContents)
        setTopContents(LDMultilineCellContentView::threeLineContentViewWithTheme(LDUITheme::sharedTheme()));
    return _topContents;
}

void LDDualThreeLineCellContents::setTopContents(Ref<LDMultilineCellContentView> contents) {
    replace(_topContents, std::move(contents));
}

const Ref<LDMultilineCellContentView>& LDDualThreeLineCellContents::bottomContents() {
    if (!_bottomContents)
        setBottomContents(LDMultilineCellContentView::threeLineContentViewWithTheme(LDUITheme::sharedTheme()));
    return _bottomContents;
}

void LDDualThreeLineCellContents::setBottomContents(Ref<LDMultilineCellContentView> contents) {
    replace(_bottomContents, std::move(contents));
}

void LDDualThreeLineCellContents::replace(Ref<LDMultilineCellContentView>& slot,
                                          Ref<LDMultilineCellContentView> contents) {
    // Setting the same view again must not take it out of the hierarchy and add it back.
    if (contents == slot)
        return;
    // The old view is detached while the slot still refers to it. Null contents just empty the
    // slot, and the next call of the getter makes a fresh view.
    if (slot)
        slot->removeFromSuperview();
    slot = std::move(contents);
    if (slot)
        addSubview(slot);
    setNeedsLayout();
}

void LDDualThreeLineCellContents::layoutSubviews() {
    SysView::layoutSubviews();
    DwRect b = bounds();
    double half = std::round((b.size.height - 1) * 0.5);
    if (_topContents)
        _topContents->setFrame({0, 0, b.size.width, half});
    _separatorView->setFrame({0, half, b.size.width, 1});
    if (_bottomContents)
        _bottomContents->setFrame({0, half + 1, b.size.width, half});
}

void LDDualThreeLineCellContents::prepareForReuse() {
    if (_topContents)
        _topContents->prepareForReuse();
    if (_bottomContents)
        _bottomContents->prepareForReuse();
}

} // namespace ludora
