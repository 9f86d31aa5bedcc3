#include "ludora/controls/LDHostControlAdditions.h"

#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

Ref<SysButton> buttonWithTitleTheme(const std::optional<std::string>& title, Ref<LDUITheme> theme) {
    if (!theme)
        theme = LDUITheme::sharedTheme();
    Ref<SysButton> button = SysButton::buttonWithType(SysButtonType::custom);
    button->titleLabel()->setFont(SysFont::boldSystemFontOfSize(16));
    button->setTitleColorForState(SysColor::whiteColor(), SysControlStateNormal);
    button->setTitleForState(title, SysControlStateNormal);
    button->setBackgroundImageForState(theme->image(LDThemeImagePair::buttonImageSelected, false),
                                       SysControlStateNormal);
    return button;
}

Ref<SysView> sectionHeaderLabelWithTextTheme(const std::optional<std::string>& text, const Ref<LDUITheme>& theme) {
    auto label = make<SysLabel>(DwRect{16, 15, 0, 0});
    if (theme) {
        label->setFont(theme->font(LDThemeFont::headerLabelFontOfSize, 18));
        label->setTextColor(theme->color(LDThemeColor::tableSectionHeaderColor));
        label->setShadowColor(theme->color(LDThemeColor::shadowColor));
    }
    label->setShadowOffset({0, 1});
    label->setBackgroundColor(SysColor::clearColor());
    label->setText(text);
    label->sizeToFit();
    // No width: views do not clip, so the label shows all the same.
    auto container = make<SysView>(DwRect{0, 0, 0, label->frame().maxY() + 6});
    container->addSubview(label);
    return container;
}

bool isReallyFirstResponder(const Ref<SysTextField>& field) {
    if (!field)
        return false;
    if (Ref<SysWindow> window = SysWindow::keyWindow())
        if (auto focus = std::dynamic_pointer_cast<SysView>(window->firstResponder()))
            if (Ref<SysView> parent = focus->superview())
                if (parent->superview() == field)
                    return true;
    return field->isFirstResponder();
}

} // namespace ludora
