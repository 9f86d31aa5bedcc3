#pragma once

#include "ludora/host/ui/SysView.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

class SysButton;

/// What alerts and action sheets share: a row of titled buttons over a dimmed cover that blocks
/// every touch beneath, shown in the key window (or, with none, the first), with or without any
/// controller. A panel keeps itself alive from `show` until its delegate has heard that it was
/// dismissed; several may be up at once, the latest on top. The top one takes the keys: Escape
/// presses the cancel button. A dismissed panel can be shown again as it was.
class SysButtonPanel : public SysView {
public:
    /// Answers the new button's index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return int(_titles.size()); }
    /// Empty for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    /// -1 when there is none.
    int cancelButtonIndex() const { return _cancelIndex; }
    void setCancelButtonIndex(int index) { _cancelIndex = index; }
    /// The button of an index, made when the panel is first shown; none before, or out of range.
    Ref<SysButton> buttonAtIndex(int index) const;

    bool isVisible() const { return _visible; }
    /// Takes the panel away as if the button had been pressed, without telling of a press. Does
    /// nothing when the panel is not shown.
    void dismissWithClickedButtonIndexAnimated(int index, bool animated);

    /// Anything the caller keeps with the panel; held.
    const Ref<SysObject>& context() const { return _context; }
    void setContext(Ref<SysObject> context) { _context = std::move(context); }

    /// The panels on show, oldest first.
    static std::vector<Ref<SysButtonPanel>> shownPanels();
    /// Takes every panel away without telling any delegate: for the end of a test.
    static void removeAllPanelsWithoutNotice();

    bool canBecomeFirstResponder() const override { return true; }
    bool handleKeyDown(const SysInputEvent& event) override;
    void didConstruct() override;

protected:
    /// Puts the panel on show over `window` (none: the key window, or else the first), then
    /// `place` lays it out.
    void present(bool animated, Ref<SysWindow> window = nullptr);
    /// Lays the panel out on its cover; the cover fills the window.
    virtual void place(bool animated) = 0;
    /// The button's look; the panel sets its title and action.
    virtual Ref<SysButton> makeButton(int index) = 0;
    virtual Ref<SysColor> coverColor() const;
    /// Takes the keys as the panel comes on show, before it is laid out, and again when a panel
    /// above it goes; the default makes the panel the first responder.
    virtual void takeFocus() { becomeFirstResponder(); }
    const Ref<SysView>& cover() const { return _cover; }
    const std::vector<Ref<SysButton>>& buttons() const { return _buttons; }

    // The delegate calls of each kind of panel.
    virtual void tellClicked(int) {}
    virtual void tellWillPresent() {}
    virtual void tellDidPresent() {}
    virtual void tellWillDismiss(int) {}
    virtual void tellDidDismiss(int) {}

    std::vector<std::string> _titles;
    int _cancelIndex = -1;

private:
    void ensureButtons();
    void buttonPressed(const Ref<SysButton>& button);
    void dismiss(int index, bool animated, bool pressed);
    void takeAway(bool animated, std::function<void()> then);
    void finishDismissal();

    std::vector<Ref<SysButton>> _buttons;
    Ref<SysView> _cover;
    Ref<SysObject> _context;
    WeakRef<SysResponder> _previousFirstResponder;
    bool _visible = false;
    bool _dismissing = false;
    int _dismissedIndex = -1;
    unsigned _dismissalSerial = 0;
};

} // namespace ludora
