#pragma once

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/contacts/SysContactProperty.h"
#include "ludora/host/ui/SysPeoplePickerNavigationController.h"
#include "ludora/host/ui/SysPopoverController.h"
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
class LDRecipientGenerator;
class LDRecipientSelectionView;
class LDUITheme;
class SysResponder;
class SysImageView;
class SysTextView;

/// The owner of a compose screen. Every operation is optional and does nothing by default.
class LDComposeControllerDelegate {
public:
    virtual ~LDComposeControllerDelegate() = default;
    virtual void didCancelComposition(const Ref<LDAbstractComposeController>& controller) {}
    /// Declared for owners; never sent.
    virtual void composeControllerDataInserted(const Ref<LDAbstractComposeController>&) {}
    /// Every time the screen has appeared.
    virtual void composeControllerAppeared(const Ref<LDAbstractComposeController>&) {}
    /// The player pressed Cancel.
    virtual void composeControllerCancelled(const Ref<LDAbstractComposeController>&) {}
    /// Every recipient of the request was reached.
    virtual void composeControllerSendStarted(const Ref<LDAbstractComposeController>&) {}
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
                                    public LDBackgroundViewOwner,
                                    public SysPeoplePickerNavigationControllerDelegate,
                                    public SysPopoverControllerDelegate {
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

    // Recipients.
    /// What the To-field area holds once it has given up the keys: its recipients, else a recipient
    /// for the typed text, else none.
    std::optional<std::vector<Ref<LDComposeRecipient>>> proposedRecipients();
    /// Appends each to `recipients` and to the field (once the view exists), then sets Send's state.
    void addRecipients(const std::vector<Ref<LDComposeRecipient>>& recipients);
    /// A value of a contacts person as a recipient; an empty address adds nothing.
    void addRecipientPropertyIdentifierAddressMakingContentEntryViewActive(const Ref<SysContactPerson>& person,
                                                                           SysContactProperty property,
                                                                           std::int32_t identifier,
                                                                           const std::string& address, bool activate);
    /// Send is disabled, with a placeholder in the field, while a new recipient's screen has nobody
    /// to send to; enabled in every other case.
    virtual void updateEnablednessOfSendButton();
    /// Made on first use.
    Ref<LDRecipientGenerator> _recipientGenerator();

    // The contact picker: in a popover on a tablet, presented over the screen on a handset.
    void showPeoplePickerWithDelegate(const Ref<LDRecipientSelectionView>& pickerDelegate);
    void dismissPeoplePicker();
    const Ref<SysPeoplePickerNavigationController>& peoplePickerController() const { return _peoplePickerController; }
    const Ref<SysPopoverController>& composePopoverController() const { return _composePopoverController; }
    void pushFirstResponder();
    void popFirstResponder();
    Ref<SysResponder> savedFirstResponder() const { return _savedFirstResponder.lock(); }
    SysStatusBarStyle savedStatusBarStyle() const { return _savedStatusBarStyle; }
    bool isPopoverHidden() const { return _popoverHideCount > 0; }
    void hidePopoverAnimated(bool animated);
    void showPopoverAnimated(bool animated);
    void _resetPopoverPosition();

    bool
    peoplePickerNavigationControllerShouldAllowSelectingPerson(const Ref<SysPeoplePickerNavigationController>& picker,
                                                               const Ref<SysContactPerson>& person) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        const Ref<SysPeoplePickerNavigationController>& picker, const Ref<SysContactPerson>& person) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        const Ref<SysPeoplePickerNavigationController>& picker, const Ref<SysContactPerson>& person,
        SysContactProperty property, std::int32_t identifier) override;
    void peoplePickerNavigationControllerDidCancel(const Ref<SysPeoplePickerNavigationController>& picker) override;
    void popoverControllerDidDismissPopover(SysPopoverController& popover) override;

    // The To-field area's questions and reports.
    void recipientSelectionViewRecipientListChanged(const Ref<LDRecipientSelectionView>& area) override;
    void recipientSelectionViewTextChanged(const Ref<LDRecipientSelectionView>& area) override;
    bool recipientSelectionViewIsValidAddress(const Ref<LDRecipientSelectionView>& area,
                                              const std::string& address) override;
    void recipientSelectionViewReturnPressed(const Ref<LDRecipientSelectionView>& area) override;
    Ref<LDComposeRecipient> recipientSelectionViewRecipientForAddress(const Ref<LDRecipientSelectionView>& area,
                                                                      const std::string& address) override;
    Ref<LDComposeRecipient> recipientSelectionViewRecipientForRecordPropertyIdentifier(
        const Ref<LDRecipientSelectionView>& area, const Ref<SysContactPerson>& person, SysContactProperty property,
        std::int32_t identifier) override;
    void recipientSelectionViewContentSizeChanged(const Ref<LDRecipientSelectionView>& area, DwSize size) override;
    void
    recipientSelectionViewShowPeoplePickerWithDelegate(const Ref<LDRecipientSelectionView>& area,
                                                       const Ref<LDRecipientSelectionView>& pickerDelegate) override;
    void recipientSelectionViewFinishedWithPeoplePicker(const Ref<LDRecipientSelectionView>& area) override;
    std::vector<Ref<LDComposeRecipient>> recipientSelectionViewRecipientsForText(const std::string& text);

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
    void _setupRecipientSelectionView();
    /// The add-contact button's frame in the To-field area; the zero rectangle without one.
    DwRect popoverAnchor() const;
    void presentPopover(bool animated);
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

    Ref<LDRecipientGenerator> _generator;
    Ref<SysPeoplePickerNavigationController> _peoplePickerController;
    Ref<SysPopoverController> _composePopoverController;
    WeakRef<SysResponder> _savedFirstResponder;
    SysStatusBarStyle _savedStatusBarStyle = SysStatusBarStyle::standard;
    int _popoverHideCount = 0;

    SysSubscription _localeObservation;
    SysSubscription _keyboardShowObservation;
    SysSubscription _keyboardHideObservation;
};

} // namespace ludora
