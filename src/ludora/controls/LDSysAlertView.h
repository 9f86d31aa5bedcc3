#pragma once

#include "ludora/host/ui/SysAlertView.h"

#include <functional>
#include <optional>
#include <string>

namespace ludora {

/// An alert that tells its answer to a handler rather than a delegate. It is its own delegate; the
/// caller shows it.
class LDSysAlertView : public SysAlertView, public SysAlertViewDelegate {
public:
    /// Takes the index of the button that dismissed the alert.
    using DismissHandler = std::function<void(int buttonIndex)>;

    using SysAlertView::SysAlertView;

    /// A new alert with at most one button besides the cancel button; `handler` runs once, when it has
    /// been dismissed.
    static Ref<LDSysAlertView> _ldAlertWithTitleMessageCancelButtonTitleOtherButtonTitleDismissHandler(
        std::optional<std::string> title, std::optional<std::string> message,
        std::optional<std::string> cancelButtonTitle, std::optional<std::string> otherButtonTitle,
        DismissHandler handler);

    const DismissHandler& dismissHandler() const { return _dismissHandler; }
    void setDismissHandler(DismissHandler handler) { _dismissHandler = std::move(handler); }

    /// Calls the handler, if any, and forgets it.
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) override;

private:
    DismissHandler _dismissHandler;
};

} // namespace ludora
