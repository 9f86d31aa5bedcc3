#pragma once

#include "ludora/host/ui/SysScrollView.h"

#include <optional>
#include <string>

namespace ludora {

class LDHeaderLabelView;
class LDUITheme;

/// One line of a compose screen's header: a scroll view with a leading label ("To:"). The label
/// view is made on first use and placed so that its capitals stand centred in the line.
class LDComposeHeaderView : public SysScrollView {
public:
    using SysScrollView::SysScrollView;
    ~LDComposeHeaderView() override;

    Ref<LDUITheme> theme();
    void setTheme(Ref<LDUITheme> theme);

    /// Kept for the owner; the view does not show it.
    const std::optional<std::string>& navTitle() const { return _navTitle; }
    void setNavTitle(std::optional<std::string> title);

    const Ref<LDHeaderLabelView>& labelView();
    const std::optional<std::string>& label() const { return _label; }
    virtual void setLabel(std::optional<std::string> label);
    void setLabelHighlighted(bool highlighted);
    /// The right edge of the label, rounded up to a whole point.
    double maxLabelX();

    /// Whether a touch on the view makes it first responder; the base never does.
    virtual bool _canBecomeFirstResponder() const { return false; }
    void handleTouchesEnded();
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void layoutSubviews() override;

    static double defaultHeight() { return 44; }
    /// What tests and automation find the view by.
    std::string _automationID() const;

private:
    std::optional<std::string> _label;
    std::optional<std::string> _navTitle;
    Ref<LDHeaderLabelView> _labelView;
};

} // namespace ludora
