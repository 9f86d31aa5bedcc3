/*
 * Keeps a header line and its leading label in step. The label view holds the theme and the
 * highlighting, while this class keeps the text as well, because layout measures it. Changing the
 * text only requests a layout; the label's frame is set in the next layout pass.
 */
#include "ludora/screens/compose/LDComposeHeaderView.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/screens/compose/LDHeaderLabelView.h"

#include <cmath>

namespace ludora {

// Defined here, where LDHeaderLabelView is a complete type; the header only forward-declares it.
LDComposeHeaderView::~LDComposeHeaderView() = default;

Ref<LDUITheme> LDComposeHeaderView::theme() {
    return labelView()->theme();
}

void LDComposeHeaderView::setTheme(Ref<LDUITheme> theme) {
    labelView()->setTheme(std::move(theme));
}

void LDComposeHeaderView::setNavTitle(std::optional<std::string> title) {
    if (title != _navTitle)
        _navTitle = std::move(title);
}

// Everything that needs the label goes through here, so even reading the theme creates the view
// and adds it as a subview.
const Ref<LDHeaderLabelView>& LDComposeHeaderView::labelView() {
    if (!_labelView) {
        _labelView = make<LDHeaderLabelView>(DwRect{});
        _labelView->setAutoresizingMask(SysViewAutoresizingFlexibleTopMargin | SysViewAutoresizingFlexibleBottomMargin);
        _labelView->setBackgroundColor(SysColor::clearColor());
        _labelView->setOpaque(false);
        addSubview(_labelView);
    }
    return _labelView;
}

void LDComposeHeaderView::setLabel(std::optional<std::string> label) {
    if (label == _label)
        return;
    _label = label;
    labelView()->setLabel(std::move(label));
    setNeedsLayout();
}

void LDComposeHeaderView::setLabelHighlighted(bool highlighted) {
    labelView()->setLabelHighlighted(highlighted);
}

// Reads the frame that layoutSubviews assigns, so call it after layout when the text has changed.
double LDComposeHeaderView::maxLabelX() {
    return std::ceil(labelView()->frame().maxX());
}

void LDComposeHeaderView::handleTouchesEnded() {
    if (_canBecomeFirstResponder())
        becomeFirstResponder();
}

void LDComposeHeaderView::touchesEndedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {
    handleTouchesEnded();
}

void LDComposeHeaderView::layoutSubviews() {
    SysScrollView::layoutSubviews();
    const Ref<LDHeaderLabelView>& view = labelView();
    // The font's line height stands for its leading: with no gap between lines the capitals
    // come out centred in the line above the separator.
    Ref<SysFont> font = LDHeaderLabelView::labelFont(view->theme());
    // With no label set, "I" is measured instead, so the frame still gets a real line height.
    DwSize size = SysStringSizeWithFont(_label ? *_label : std::string("I"), font);
    double x = SysScreen::isPad() ? 20 : 8;
    double capHeight = font->capHeight(), ascender = font->ascender(), descender = font->descender();
    // Example with ascender 16, capital height 11, descender -4 and line height 20: (44 - 1 - 11)
    // * 0.5 = 16, less 5 above the capitals and 0 of extra leading, gives y = 11. The capitals
    // then span 16 to 27, with 16 points on either side within the 43 above the separator.
    double y = std::floor((defaultHeight() - 1 - capHeight) * 0.5 -
                          ((ascender - capHeight) + (font->lineHeight() - (ascender - descender))));
    view->setFrame({x, y, size.width, size.height});
}

std::string LDComposeHeaderView::_automationID() const {
    return "BTN " + (_label ? *_label : std::string("NoLabel"));
}

} // namespace ludora
