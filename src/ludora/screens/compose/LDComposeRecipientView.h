#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysPeoplePickerNavigationController.h"
#include "ludora/host/ui/SysTextFieldDelegate.h"
#include "ludora/screens/compose/LDComposeHeaderView.h"
#include "ludora/screens/compose/LDComposeRecipientAtomDelegate.h"
#include "ludora/screens/compose/LDComposeRecipientViewDelegate.h"

#include <cstdint>
#include <vector>

namespace ludora {

class LDComposeRecipient;
class LDComposeRecipientAtom;
class LDRecipientTextField;
class SysContactPerson;
class SysTimer;

/// The To field of the compose screens. While it is edited, each recipient shows as an atom and the
/// atoms flow over as many rows as they need, with the text field for typing after the last one;
/// when it is not edited it collapses to one line listing the names. A comma or Return finishes
/// the typed address, Backspace in an empty field selects the last atom and then removes it, and
/// the arrows move between atoms. What typed text becomes is the delegate's decision: the field asks
/// it for each recipient and to remove one. Main thread only.
class LDComposeRecipientView : public LDComposeHeaderView,
                               public SysTextFieldDelegate,
                               public SysPeoplePickerNavigationControllerDelegate,
                               public LDComposeRecipientAtomDelegate {
public:
    explicit LDComposeRecipientView(const DwRect& frame);
    ~LDComposeRecipientView() override;
    void didConstruct() override;

    void setLabel(std::optional<std::string> label) override;
    /// Expands (with atoms) or collapses (to the list of names), cross-fading.
    void setEditing(bool editing);
    bool isEditing() const { return _editing; }
    bool isEditable() const { return _editable; }
    void setEditable(bool editable) { _editable = editable; }

    void clearText();
    /// The typed text, trimmed of white space at both ends.
    std::string text() const;
    const Ref<LDRecipientTextField>& textField() const { return _textField; }

    void setProperty(SysContactProperty property) { setProperties({property}); }
    void setProperties(std::vector<SysContactProperty> properties) { _properties = std::move(properties); }
    const std::vector<SysContactProperty>& properties() const { return _properties; }

    const std::vector<Ref<LDComposeRecipient>>& recipients() const { return _recipients; }
    /// Each recipient's full mailbox form, in order.
    std::vector<std::string> addresses() const;
    /// Replaces the recipients by those the delegate makes for `addresses`; the ones that leave fade
    /// out and the ones that stay are marked invalid.
    void setAddresses(const std::vector<std::string>& addresses);
    /// The user's removal: asks the delegate to remove it.
    void removeRecipient(const Ref<LDComposeRecipient>& recipient);
    /// Appends it unless an equal one is there; the maximum is not checked here.
    void addRecipient(const Ref<LDComposeRecipient>& recipient);
    void recipientWasUpdated(const Ref<LDComposeRecipient>&) {}
    void addAddress(const std::string& address);
    void addRecordIdentifier(const Ref<SysContactPerson>& person, std::int32_t identifier);
    void addRecordPropertyIdentifier(const Ref<SysContactPerson>& person, SysContactProperty property,
                                     std::int32_t identifier);
    /// Takes the recipient out of the list; an index out of range does nothing.
    void removeAddressAtIndex(std::ptrdiff_t index);
    void removeAddresses();
    bool _addable() const;
    std::int32_t maxRecipients() const { return _maxRecipients; }
    /// 0 means no maximum.
    void setMaxRecipients(std::int32_t maximum) { _maxRecipients = maximum; }

    void layoutAtomViews();
    void reflow() { layoutAtomViews(); }
    const Ref<LDComposeRecipientAtom>& selectedAtom() const { return _selectedAtom; }
    /// The atom shown for the recipient (only while expanded).
    Ref<LDComposeRecipientAtom> atomForRecipient(const Ref<LDComposeRecipient>& recipient) const;

    /// While the owning screen closes, leaving the field or selecting finishes no typed text.
    void parentWillClose() { _parentIsClosing = true; }
    void parentDidClose() { _parentIsClosing = false; }
    const DwEdgeInsets& contentInsetsWhileEditing() const { return _contentInsetsWhileEditing; }
    /// Used by the next layout.
    void setContentInsetsWhileEditing(const DwEdgeInsets& insets) { _contentInsetsWhileEditing = insets; }

    Ref<LDComposeRecipientViewDelegate> composeDelegate() const { return _composeDelegate.lock(); }
    void setComposeDelegate(WeakRef<LDComposeRecipientViewDelegate> delegate) {
        _composeDelegate = std::move(delegate);
    }

    /// The text field's answer.
    bool becomeFirstResponder() override;

    // The atoms' requests. Moving to an atom selects it; moving right from the last one gives the
    // keys back to the text field.
    void selectComposeRecipientAtom(const Ref<LDComposeRecipientAtom>& atom) override;
    void composeRecipientAtomSelectPrevious(const Ref<LDComposeRecipientAtom>& atom) override;
    void composeRecipientAtomSelectNext(const Ref<LDComposeRecipientAtom>& atom) override;

    // When the field itself answers a contact picker: a person with one value of the field's
    // properties is added at once; any other shows its card.
    bool shouldShowCardForPerson(const Ref<SysContactPerson>& person);
    void _dismissPicker(const Ref<SysPeoplePickerNavigationController>& picker);
    void peoplePickerNavigationControllerDidCancel(const Ref<SysPeoplePickerNavigationController>& picker) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
        const Ref<SysPeoplePickerNavigationController>& picker, const Ref<SysContactPerson>& person) override;
    bool peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        const Ref<SysPeoplePickerNavigationController>& picker, const Ref<SysContactPerson>& person,
        SysContactProperty property, std::int32_t identifier) override;

    // The text field's questions and reports.
    bool textFieldShouldBecomeFirstResponder(const Ref<SysTextField>& field) override;
    void textFieldDidBecomeFirstResponder(const Ref<SysTextField>& field) override;
    void textFieldDidResignFirstResponder(const Ref<SysTextField>& field) override;
    bool textFieldShouldReturn(const Ref<SysTextField>& field) override;
    bool keyboardInputShouldInsertTextIsMarkedText(const Ref<SysKeyboard>& keyboard, const std::string& text,
                                                   bool isMarkedText) override;
    bool keyboardInputShouldDelete(const Ref<SysKeyboard>& keyboard) override;
    void keyboardInputChangedSelection(const Ref<SysKeyboard>& keyboard) override;

private:
    struct AtomEntry {
        Ref<LDComposeRecipient> recipient;
        Ref<LDComposeRecipientAtom> atom;
    };

    void layoutCollapsed();
    void layoutExpanded();
    void updateContentSize(DwSize size);
    void textChanged();
    void delayTimerFired();
    void cancelDelayTimer();
    void windowDidResignKey(const Ref<SysObject>& window);
    void deselectAtom();
    void deleteSelectedAtom();
    void selectLastAtom();
    void finishEnteringRecipient();
    void removeAtom(const Ref<LDComposeRecipient>& recipient);
    void removeAllAtoms();
    std::ptrdiff_t indexOfRecipient(const Ref<LDComposeRecipient>& recipient) const;
    void registerUndo(std::function<void(LDComposeRecipientView&)> step, const char* actionNameKey);

    std::vector<Ref<LDComposeRecipient>> _recipients;
    /// Atom views by recipient, found by recipient equality.
    std::vector<AtomEntry> _atoms;
    Ref<LDComposeRecipientAtom> _selectedAtom;
    bool _editable = false;
    bool _editing = false;
    /// Whether the last layout was the collapsed one, whose list of names the text field holds.
    bool _laidOutCollapsed = true;
    std::vector<SysContactProperty> _properties;
    std::int32_t _maxRecipients = 0;
    bool _parentIsClosing = false;
    Ref<SysTimer> _delayTimer;
    DwEdgeInsets _contentInsetsWhileEditing;
    Ref<LDRecipientTextField> _textField;
    WeakRef<LDComposeRecipientViewDelegate> _composeDelegate;
    SysSubscription _textSubscription;
    SysSubscription _windowSubscription;
};

} // namespace ludora
