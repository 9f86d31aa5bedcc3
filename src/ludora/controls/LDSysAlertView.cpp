/*
 * Joins an alert to a callback by making the alert its own delegate and passing the dismissal on.
 */
#include "ludora/controls/LDSysAlertView.h"

namespace ludora {

Ref<LDSysAlertView> LDSysAlertView::_ldAlertWithTitleMessageCancelButtonTitleOtherButtonTitleDismissHandler(
    std::optional<std::string> title, std::optional<std::string> message, std::optional<std::string> cancelButtonTitle,
    std::optional<std::string> otherButtonTitle, DismissHandler handler) {
    std::vector<std::string> others;
    if (otherButtonTitle)
        others.push_back(std::move(*otherButtonTitle));
    auto alert = make<LDSysAlertView>(std::move(title), std::move(message), WeakRef<SysAlertViewDelegate>{},
                                      std::move(cancelButtonTitle), std::move(others));
    alert->setDismissHandler(std::move(handler));
    // Being weak, this reference doesn't make the alert keep itself alive.
    alert->setDelegate(WeakRef<SysAlertViewDelegate>(alert));
    return alert;
}

void LDSysAlertView::alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) {
    // The handler leaves the field before it runs, so a handler set during the call isn't wiped
    // afterwards.
    DismissHandler handler = std::move(_dismissHandler);
    _dismissHandler = nullptr;
    if (handler)
        handler(buttonIndex);
}

} // namespace ludora
