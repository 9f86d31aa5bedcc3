#include "ludora/controls/LDSearchBar.h"

#include "ludora/host/ui/SysButton.h"
#include "ludora/look/theme/LDSearchBarAppearance.h"

namespace ludora {

Ref<LDSearchBar> LDSearchBar::searchBarWithTheme(Ref<LDUITheme> theme) {
    auto bar = make<LDSearchBar>();
    bar->setTheme(std::move(theme));
    bar->setUsesEmbeddedAppearance(true);
    return bar;
}

void LDSearchBar::_destroyCancelButton() {
    if (const Ref<SysButton>& button = cancelButton())
        button->removeFromSuperview();
}

std::type_index LDSearchBar::appearanceClass() const {
    return typeid(LDSearchBarAppearanceClass);
}

} // namespace ludora
