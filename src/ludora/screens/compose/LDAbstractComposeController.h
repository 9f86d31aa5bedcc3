#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/contacts/SysContactProperty.h"
#include "ludora/host/ui/SysTextBuffer.h"
#include "ludora/host/ui/SysTextViewDelegate.h"
#include "ludora/screens/compose/LDRecipientSelectionViewDelegate.h"
#include "ludora/tables/LDViewController.h"
#include "ludora/tables/LDViewControllerAdditions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDAbstractComposeController;
class LDComposeRecipient;
class LDImageBackgroundView;
class LDRecipientSelectionView;
class LDUITheme;
class SysImageView;
class SysTextView;

/// Told when the player cancels a compose screen.
class LDComposeControllerDelegate {
public:
    virtual ~LDComposeControllerDelegate() = default;
    virtual void didCancelComposition(const Ref<LDAbstractComposeController>& controller) {}
};

/// The contacts properties that the compose screens search and offer: e-mail, first name, last name.
std::vector<SysContactProperty> LDContactPropertiesSearched();

/// The base of the compose screens: a To-field area at the top, below it a framed message of fixed
/// size that may not grow taller than its frame, and below that an optional accessory view. It
/// places them for each orientation and keyboard, fades the changes, hides the fields as a group,
/// and leaves the title and navigation buttons to its subclasses. Main thread only.
class LDAbstractComposeController : public LDViewController,
                                    public SysTextViewDelegate,
                                    public LDRecipientSelectionViewDelegate,
                                    public LDBackgroundViewOwner {
public:
    LDAbstractComposeController();
    void didConstruct() override;

    /// The creator's theme, or the shared one.
    Ref<LDUITheme> theme() const;
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }
    WeakRef<LDComposeControllerDelegate> composeDelegate() const { return _composeDelegate; }
    void setComposeDelegate(WeakRef<LDComposeControllerDelegate> delegate) { _composeDelegate = std::move(delegate); }

    /// The To-field area, the message and the accessory view are hidden as a group.
    bool composeFieldsHidden() const { return _composeFieldsHidden; }
    void setComposeFieldsHidden(bool hidden);
    /// Applies `composeFieldsHidden` and the keyboard to the alphas: the accessory view shows only
    /// with the keyboard down.
    void updateViewVisibility();
    /// A view below the message area; it shows only while the keyboard is down.
    const Ref<SysView>& accessoryView() const { return _accessoryView; }
    void setAccessoryView(Ref<SysView> view);
    /// Set by a subclass while an accessory view may still come: then neither entry is activated on appearing.
    bool mightHaveAccessoryView() const { return _mightHaveAccessoryView; }
    void setMightHaveAccessoryView(bool might) { _mightHaveAccessoryView = might; }

    /// The recipients added by code, in the order added; none until the first.
    const std::optional<std::vector<Ref<LDComposeRecipient>>>& recipients() const { return _recipients; }
    /// The To-field area.
    const Ref<LDRecipientSelectionView>& recipientSelectionView() const { return _recipientSelectionView; }
    const Ref<SysView>& beneathMessageView() const { return _beneathMessageView; }
    const Ref<SysTextView>& messageEntryView() const { return _messageEntryView; }
    /// The last message text accepted; it follows text set through `setMessageText` too.
    const std::string& lastMessage() const { return _lastMessage; }
    void setLastMessage(std::string message) { _lastMessage = std::move(message); }
    /// Puts text into the message by code: it becomes the accepted text, with the caret at its end.
    void setMessageText(std::string text);
    /// The last keyboard frame used for the layout, in the root view's coordinates.
    const DwRect& previousKeyboardFrame() const { return _previousKeyboardFrame; }
    void setPreviousKeyboardFrame(const DwRect& frame) { _previousKeyboardFrame = frame; }
    /// The request identifier passed on with a request.
    const std::optional<std::int64_t>& rid() const { return _rid; }
    void setRid(std::optional<std::int64_t> rid) { _rid = std::move(rid); }
    bool sending() const { return _sending; }
    void setSending(bool sending) { _sending = sending; }
    /// The next appearance composes for a new recipient.
    void setupForNewRecipient() { _needsSetupForNewRecipient = true; }
    bool isNewRecipient() const { return _newRecipient; }

    void loadView() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientationDuration(SysInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(SysInterfaceOrientation from) override;
    void dismissViewControllerAnimatedCompletion(bool animated, SysViewControllerCompletion completion) override;
    Ref<LDBackgroundView> ldBackgroundView() const override;

    void keyboardWillShow(const SysNotification& notice);
    void keyboardWillHide(const SysNotification& notice);
    /// Lays out for `orientation` with the stored keyboard frame.
    void layoutSubviewsForOrientation(SysInterfaceOrientation orientation);
    void _resetEntryViewSize();
    void _resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame(SysInterfaceOrientation orientation,
                                                                     const DwRect& keyboard);

    /// `updateTitle`, then `updateNavigationButtons`.
    void reload();
    virtual void updateTitle() {}
    virtual void updateNavigationButtons() {}
    virtual void _localeChanged(const SysNotification&) {}
    /// Tells the compose delegate that the player cancelled.
    virtual void cancelButtonClicked();
    /// Ends editing and has the navigation controller dismiss the screen.
    virtual void composeControllerCancelled();

    void makeContentEntryViewActive();
    void makeContentEntryViewInactive();
    void makeRecipientEntryViewActive();
    void makeRecipientEntryViewInactive();

    void textViewDidBeginEditing(const Ref<SysTextView>& textView) override;
    void textViewDidChange(const Ref<SysTextView>& textView) override;
    void scrollViewDidScroll(const Ref<SysScrollView>& scrollView) override;

private:
    /// The message when the screen has recipients, else the recipient field, takes the caret.
    void activateEntry();
    bool isShowingFullScreenSearch() const;
    double toFieldAreaBottom() const;

    Ref<LDImageBackgroundView> _backgroundView;
    Ref<SysImageView> _messageView;
    SysTextRange _lastSelectedRange;
    WeakRef<LDComposeControllerDelegate> _composeDelegate;

protected:
    std::optional<std::vector<Ref<LDComposeRecipient>>> _recipients;

private:
    bool _needsSetupForNewRecipient = false;
    bool _visible = false;
    bool _newRecipient = false;
    Ref<LDUITheme> _theme;
    Ref<LDRecipientSelectionView> _recipientSelectionView;
    Ref<SysView> _beneathMessageView;
    Ref<SysTextView> _messageEntryView;
    DwRect _previousKeyboardFrame;
    std::string _lastMessage;
    Ref<SysView> _accessoryView;
    bool _mightHaveAccessoryView = false;
    bool _composeFieldsHidden = false;
    std::optional<std::int64_t> _rid;
    bool _sending = false;
    bool _activateEntryOnAppearance = false;

    SysSubscription _localeObservation;
    SysSubscription _keyboardShowObservation;
    SysSubscription _keyboardHideObservation;
};

} // namespace ludora
