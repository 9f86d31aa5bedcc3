/*
 * Builds a bar item around a button of its own and keeps the two in step. The title, target and
 * action are held twice: by the base item, which answers for them, and by the button, which shows
 * the title and sends the action on a tap. Each setter therefore changes the button first and then
 * passes the value to the base.
 */
#include "ludora/controls/LDFocusedBarButtonItem.h"

#include "ludora/controls/LDFocusButton.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

namespace {

constexpr unsigned tap = SysControlEventTouchUpInside;

// Sizes the button before it has a title of its own, by measuring the text in the label's font; a
// title 31 points wide gives a width of 51. Without a theme font the label's own font is measured.
Ref<LDFocusButton> makeButton(const std::string& title, const Ref<LDUITheme>& theme) {
    auto button = make<LDFocusButton>();
    Ref<SysFont> font = theme ? theme->font(LDThemeFont::boldHeaderLabelFontOfSize, 12) : nullptr;
    if (font)
        button->titleLabel()->setFont(font);
    double width = SysStringSizeWithFont(title, button->titleLabel()->font()).width + 20;
    bool landscapeHandset = !SysScreen::isPad() && SysScreen::isLandscape();
    button->setFrame({0, 0, width, landscapeHandset ? 24.0 : 30.0});
    button->setAutoresizingMask(SysViewAutoresizingNone);
    button->setContentMode(SysViewContentMode::center);
    button->setTheme(theme);
    return button;
}

// Uses the default bar's art even for a button made 24 points high; `updateForMiniBarState(true)`
// brings in the mini bar's art.
void dress(LDFocusButton& button, const std::string& title, const LDUITheme& theme) {
    button.setTitleForState(title, SysControlStateNormal);
    button.setTitleColorForState(theme.color(LDThemeColor::focusButtonTextColor), SysControlStateNormal);
    button.setTitleColorForState(theme.color(LDThemeColor::labelColor), SysControlStateHighlighted);
    button.setTitleShadowColorForState(theme.color(LDThemeColor::embossColor), SysControlStateNormal);
    button.setTitleShadowColorForState(theme.color(LDThemeColor::shadowColor), SysControlStateHighlighted);
    button.setBackgroundImageForState(
        theme.navbarFocusButtonForControlStateBarMetrics(SysControlStateNormal, SysBarMetrics::defaultMetrics),
        SysControlStateNormal);
    button.setBackgroundImageForState(
        theme.navbarFocusButtonForControlStateBarMetrics(SysControlStateHighlighted, SysBarMetrics::defaultMetrics),
        SysControlStateHighlighted);
}

} // namespace

LDFocusedBarButtonItem::LDFocusedBarButtonItem(const std::string& title, const Ref<LDUITheme>& theme,
                                               const Ref<SysResponder>& target, const SysAction<>* action)
    : SysBarButtonItem(makeButton(title, theme)) {
    Ref<LDFocusButton> focus = button();
    if (target && action)
        focus->addTargetActionForControlEvents(target, *action, tap);
    if (theme)
        dress(*focus, title, *theme);
    else
        focus->setTitleForState(title, SysControlStateNormal);
    // The base setters are named outright because the button is already wired above, and the
    // overrides would wire it again.
    SysBarButtonItem::setTitle(title);
    SysBarButtonItem::setTarget(target);
    SysBarButtonItem::setTargetAction(action);
}

// Null when the custom view is not a focus button, which is why the setters test it.
Ref<LDFocusButton> LDFocusedBarButtonItem::button() const {
    return std::dynamic_pointer_cast<LDFocusButton>(customView());
}

void LDFocusedBarButtonItem::setTitle(std::string title) {
    if (Ref<LDFocusButton> focus = button())
        focus->setTitleForState(title, SysControlStateNormal);
    SysBarButtonItem::setTitle(std::move(title));
}

void LDFocusedBarButtonItem::setTarget(const Ref<SysResponder>& target) {
    Ref<LDFocusButton> focus = button();
    // The old target has to come off the button before the base stores the new one, since
    // `target()` still names the old one here. Otherwise a tap would go on reaching it.
    if (Ref<SysResponder> old = this->target(); old && focus)
        focus->removeTargetActionForControlEvents(old.get(), nullptr, tap);
    if (target && targetAction() && focus)
        focus->addTargetActionForControlEvents(target, *targetAction(), tap);
    SysBarButtonItem::setTarget(target);
}

void LDFocusedBarButtonItem::setTargetAction(const SysAction<>* action) {
    Ref<SysResponder> current = target();
    Ref<LDFocusButton> focus = button();
    if (current && focus) {
        focus->removeTargetActionForControlEvents(current.get(), nullptr, tap);
        if (action)
            focus->addTargetActionForControlEvents(current, *action, tap);
    }
    SysBarButtonItem::setTargetAction(action);
}

} // namespace ludora
