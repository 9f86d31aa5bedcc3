#pragma once

#include "ludora/host/ui/SysButtonPanel.h"

namespace ludora {

class SysAlertView;
class SysLabel;
class SysTextField;

/// What an alert tells its delegate. Every call comes on the main thread; did-dismiss comes after
/// the alert has gone from the screen, and may show another alert.
class SysAlertViewDelegate {
public:
    virtual ~SysAlertViewDelegate() = default;
    /// The player pressed a button (not for a dismissal from code).
    virtual void alertViewClickedButtonAtIndex(const Ref<SysAlertView>&, int) {}
    virtual void willPresentAlertView(const Ref<SysAlertView>&) {}
    /// Once `show` has returned.
    virtual void didPresentAlertView(const Ref<SysAlertView>&) {}
    virtual void alertViewWillDismissWithButtonIndex(const Ref<SysAlertView>&, int) {}
    virtual void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>&, int) {}
};

/// A message with a title and buttons in a box in the middle of the screen. The cancel button,
/// when there is one, is index 0 and the others follow; without one the cancel index is -1 and the
/// others start at 0. The title and message are label subviews. A subclass may draw the box
/// itself (`_canDrawContent`), lay it out (`layout`, which the base makes afresh on every call),
/// and place it (`_updateFrameForDisplay`, which centres it at its own size).
class SysAlertView : public SysButtonPanel {
public:
    SysAlertView() = default;
    SysAlertView(std::optional<std::string> title, std::optional<std::string> message,
                 WeakRef<SysAlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                 std::vector<std::string> otherButtonTitles = {});

    const std::optional<std::string>& title() const { return _title; }
    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& message() const { return _message; }
    void setMessage(std::optional<std::string> message);
    /// Not owned. Cleared, the alert tells nobody of anything, dismissals included.
    Ref<SysAlertViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<SysAlertViewDelegate> delegate) { _delegate = std::move(delegate); }
    /// -1 when there are no others.
    int firstOtherButtonIndex() const;

    void show() { present(true); }

    // Text fields, between the message and the buttons. The first takes the keys when the alert
    // is shown (`_updateFrameForDisplay` may give them to another); they keep their texts when it
    // is dismissed and shown again.
    /// Adds a field with a text and a placeholder, and answers it.
    Ref<SysTextField> addTextFieldWithValueLabel(std::optional<std::string> value, std::optional<std::string> label);
    std::size_t numberOfTextFields() const { return _textFields.size(); }
    /// None out of range.
    Ref<SysTextField> textFieldAtIndex(std::size_t index) const;
    /// Off by default: each field has a rounded border of its own. On, they stand in one rounded
    /// box with a line between each two.
    bool groupsTextFields() const { return _groupsTextFields; }
    void setGroupsTextFields(bool groups);

    const Ref<SysLabel>& titleLabel() const { return _titleLabel; }
    const Ref<SysLabel>& messageLabel() const { return _messageLabel; }

    /// Sizes the alert to its content and places every one of its own subviews, from scratch.
    virtual void layout();
    /// Centres the alert in its cover at its own size.
    virtual void _updateFrameForDisplay();
    /// Whether the host draws the box; a subclass that draws its own answers false.
    virtual bool _canDrawContent() const { return true; }
    /// `layout`, then `_updateFrameForDisplay`.
    virtual void layoutAnimated(bool animated);

    void drawRect(const DwRect& rect) override;
    void didConstruct() override;

    static constexpr double width = 284;

protected:
    void place(bool animated) override { layoutAnimated(animated); }
    Ref<SysButton> makeButton(int index) override;
    /// To the first text field when there is one.
    void takeFocus() override;
    void tellClicked(int index) override;
    void tellWillPresent() override;
    void tellDidPresent() override;
    void tellWillDismiss(int index) override;
    void tellDidDismiss(int index) override;

private:
    Ref<SysAlertView> me() { return std::static_pointer_cast<SysAlertView>(self<SysView>()); }

    std::optional<std::string> _title, _message;
    WeakRef<SysAlertViewDelegate> _delegate;
    Ref<SysLabel> _titleLabel, _messageLabel;
    std::vector<Ref<SysTextField>> _textFields;
    bool _groupsTextFields = false;
    /// Behind grouped fields.
    Ref<SysView> _fieldGroup;
};

} // namespace ludora
