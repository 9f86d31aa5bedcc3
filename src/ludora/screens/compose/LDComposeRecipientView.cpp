/*
 * Keeps an ordered list of recipients and shows it either as atoms in rows with a text field after
 * them, or as one line of names. The list is the source for both layouts, and the expanded one
 * makes whatever atoms are still lacking. Gaining and losing the text field's focus switches
 * between the two forms through setEditing. Typed text, picked contacts and removals go to a
 * weakly held delegate, which makes the recipients and is asked to take them out. Text changes
 * reach it after a short pause, through one timer that is pushed back while typing goes on.
 */
#include "ludora/screens/compose/LDComposeRecipientView.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysTimer.h"
#include "ludora/host/ui/SysUndoManager.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientAtom.h"
#include "ludora/screens/compose/LDHeaderLabelView.h"
#include "ludora/screens/compose/LDRecipientListStrings.h"
#include "ludora/screens/compose/LDRecipientTextField.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

constexpr double textFieldHeight = 25;
constexpr double atomSpacing = 6;
constexpr double firstRowY = 9;
constexpr double rowSpacing = 9;
constexpr double textFieldRowHeight = 34;
constexpr double textFieldMinimumWidth = 50;
constexpr double collapsedTextY = 10;
constexpr double collapsedHeight = 35;
constexpr double tabletCollapsedMargin = 10;
constexpr double fadeDuration = 0.2;
constexpr double textChangeDelay = 0.3;

// Text of white space alone gives an empty string. For "  a b " the first kept index is 2 and the
// last is 4, so substr(2, 3) returns "a b" with its inner space.
std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// A null matches nothing, not even another null, so looking up a null recipient finds neither an
// index nor an atom.
bool sameRecipient(const Ref<LDComposeRecipient>& a, const Ref<LDComposeRecipient>& b) {
    return a && b && (a == b || a->isEqual(*b));
}

} // namespace

LDComposeRecipientView::LDComposeRecipientView(const DwRect& frame)
    : LDComposeHeaderView(frame) {}

LDComposeRecipientView::~LDComposeRecipientView() {
    cancelDelayTimer();
    // The field exists only once didConstruct has run.
    if (_textField)
        _textField->setDelegate({});
}

void LDComposeRecipientView::didConstruct() {
    LDComposeHeaderView::didConstruct();
    _textField = make<LDRecipientTextField>(DwRect{0, 0, 0, textFieldHeight});
    _textField->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
    _textField->setDelegate(std::static_pointer_cast<SysTextFieldDelegate>(self<LDComposeRecipientView>()));
    _textField->setBorderStyle(SysTextBorderStyle::none);
    _textField->setFont(LDHeaderLabelView::labelFont(LDUITheme::sharedTheme()));
    _textField->setAutocapitalizationType(SysTextAutocapitalizationType::none);
    _textField->setAutocorrectionType(SysTextAutocorrectionType::no);
    addSubview(_textField);
    setProperty(SysContactProperty::email);

    // The view owns both subscriptions, so their callbacks hold it weakly; a strong reference
    // would keep the view alive through its own members.
    WeakRef<LDComposeRecipientView> weak = self<LDComposeRecipientView>();
    auto& center = SysNotificationCenter::defaultCenter();
    _textSubscription =
        center.addObserver(SysTextFieldTextDidChangeNotification, _textField.get(), [weak](const SysNotification&) {
            if (auto me = weak.lock())
                me->textChanged();
        });
    // No sender is named here; windowDidResignKey itself compares the window with the one the
    // field is in.
    _windowSubscription =
        center.addObserver(SysWindowDidResignKeyNotification, nullptr, [weak](const SysNotification& notice) {
            if (auto me = weak.lock())
                me->windowDidResignKey(notice.object);
        });
}

void LDComposeRecipientView::setLabel(std::optional<std::string> label) {
    LDComposeHeaderView::setLabel(std::move(label));
    // Both layouts start from the label's right edge, so a new label moves everything after it.
    reflow();
}

void LDComposeRecipientView::setEditing(bool editing) {
    if (editing == _editing)
        return;
    // The fade starts from a picture of the field as it is now, so it comes before the change.
    layer().addFadeTransition(fadeDuration, SysViewAnimationCurve::easeIn);
    // Set before the delegate is told and before the reflow: the delegate already reads the new
    // state, and the reflow picks its layout by this flag.
    _editing = editing;
    auto me = self<LDComposeRecipientView>();
    if (auto delegate = composeDelegate()) {
        if (editing)
            delegate->composeRecipientViewBeganEditing(me);
        else
            delegate->composeRecipientViewEndedEditing(me);
    }
    // The collapsed form shows no atoms, and the expanded layout builds a fresh one for each
    // recipient in the list.
    removeAllAtoms();
    reflow();
}

void LDComposeRecipientView::clearText() {
    _textField->setText(std::string());
}

std::string LDComposeRecipientView::text() const {
    return trimmed(_textField->searchText());
}

std::vector<std::string> LDComposeRecipientView::addresses() const {
    std::vector<std::string> result;
    result.reserve(_recipients.size());
    // A recipient without an address still yields an empty string, so positions here match those
    // in the recipient list.
    for (const auto& recipient : _recipients)
        result.push_back(recipient->commentedAddress().value_or(std::string()));
    return result;
}

void LDComposeRecipientView::setAddresses(const std::vector<std::string>& addresses) {
    // The old list is set aside to work out who leaves; the clear gives the moved-from vector a
    // definite empty state.
    std::vector<Ref<LDComposeRecipient>> previous = std::move(_recipients);
    _recipients.clear();
    auto me = self<LDComposeRecipientView>();
    auto delegate = composeDelegate();
    for (const std::string& address : addresses) {
        Ref<LDComposeRecipient> recipient =
            delegate ? delegate->composeRecipientViewComposeRecipientForAddress(me, address) : nullptr;
        // Without a delegate no recipient is made and the list ends up empty. Of equal recipients
        // only the first is kept.
        if (recipient && indexOfRecipient(recipient) < 0)
            _recipients.push_back(std::move(recipient));
    }
    if (previous.empty()) {
        reflow();
        return;
    }
    // Leaves only the recipients that are going. With A and B before and B and C now, this keeps
    // A: A's atom fades, B's is marked, and C has no atom until the reflow after the fade.
    std::erase_if(previous, [this](const Ref<LDComposeRecipient>& old) { return indexOfRecipient(old) >= 0; });
    const std::vector<Ref<LDComposeRecipient>>& kept = _recipients;
    SysView::animateWithDurationAnimationsCompletion(
        fadeDuration,
        [&] {
            for (const auto& recipient : kept)
                if (auto atom = atomForRecipient(recipient))
                    atom->setInvalidAddress(true);
            for (const auto& recipient : previous)
                if (auto atom = atomForRecipient(recipient))
                    atom->setAlpha(0);
        },
        [me, previous](bool) {
            // The atoms go only after the fade, and before the reflow, because the expanded layout
            // never removes an atom. A recipient added again meanwhile loses its faded atom here
            // and gets a new one from the reflow. The captured strong reference keeps the view
            // alive until then.
            for (const auto& recipient : previous)
                me->removeAtom(recipient);
            me->reflow();
        });
}

// The list itself is not changed here. The atom goes at once, and the delegate is given the index
// to remove; as long as the recipient stays in the list, the next expanded layout makes an atom
// for it again.
void LDComposeRecipientView::removeRecipient(const Ref<LDComposeRecipient>& recipient) {
    std::ptrdiff_t index = indexOfRecipient(recipient);
    if (index < 0)
        return;
    auto me = self<LDComposeRecipientView>();
    // The stored recipient is used rather than the argument, which may be just an equal one, so
    // undo puts back the same object.
    Ref<LDComposeRecipient> removed = _recipients[static_cast<std::size_t>(index)];
    registerUndo([removed](LDComposeRecipientView& view) { view.addRecipient(removed); }, "ADDRESS_DELETION");
    removeAtom(removed);
    if (auto delegate = composeDelegate())
        delegate->composeRecipientViewRequestDeleteRecipientAtIndex(me, static_cast<std::size_t>(index));
}

// A null or duplicate recipient adds nothing and registers no undo, but the layout still runs. The
// undo step calls removeRecipient, which registers the opposite step in its turn.
void LDComposeRecipientView::addRecipient(const Ref<LDComposeRecipient>& recipient) {
    if (recipient && indexOfRecipient(recipient) < 0) {
        registerUndo([recipient](LDComposeRecipientView& view) { view.removeRecipient(recipient); },
                     "ADDRESS_ADDITION");
        _recipients.push_back(recipient);
    }
    reflow();
}

void LDComposeRecipientView::addAddress(const std::string& address) {
    auto delegate = composeDelegate();
    if (!delegate)
        return;
    addRecipient(delegate->composeRecipientViewComposeRecipientForAddress(self<LDComposeRecipientView>(), address));
}

void LDComposeRecipientView::addRecordIdentifier(const Ref<SysContactPerson>& person, std::int32_t identifier) {
    auto delegate = composeDelegate();
    if (!delegate)
        return;
    addRecipient(delegate->composeRecipientViewComposeRecipientForRecordIdentifier(self<LDComposeRecipientView>(),
                                                                                   person, identifier));
}

void LDComposeRecipientView::addRecordPropertyIdentifier(const Ref<SysContactPerson>& person,
                                                         SysContactProperty property, std::int32_t identifier) {
    auto delegate = composeDelegate();
    if (!delegate)
        return;
    // Two kinds of nothing are told apart: no answer falls back to the lookup by record
    // identifier, while an answer holding null ends here and adds nobody.
    std::optional<Ref<LDComposeRecipient>> answer =
        delegate->composeRecipientViewComposeRecipientForRecordPropertyIdentifier(self<LDComposeRecipientView>(),
                                                                                  person, property, identifier);
    if (answer)
        addRecipient(*answer);
    else
        addRecordIdentifier(person, identifier);
}

// Changes the list and lays out again, without touching atoms or undo; on the user's removal,
// removeRecipient has dealt with both before the delegate is asked.
void LDComposeRecipientView::removeAddressAtIndex(std::ptrdiff_t index) {
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(_recipients.size()))
        return;
    _recipients.erase(_recipients.begin() + index);
    reflow();
}

void LDComposeRecipientView::removeAddresses() {
    if (_recipients.empty())
        return;
    removeAllAtoms();
    _recipients.clear();
    reflow();
}

bool LDComposeRecipientView::_addable() const {
    // With a maximum of 3, two recipients leave room and three do not. The signed cast keeps a
    // negative maximum negative in the comparison, so it leaves no room at all.
    return _maxRecipients == 0 || static_cast<std::int64_t>(_recipients.size()) < _maxRecipients;
}

Ref<LDComposeRecipientAtom> LDComposeRecipientView::atomForRecipient(const Ref<LDComposeRecipient>& recipient) const {
    for (const AtomEntry& entry : _atoms)
        if (sameRecipient(entry.recipient, recipient))
            return entry.atom;
    return nullptr;
}

// Layout.

void LDComposeRecipientView::layoutAtomViews() {
    LDComposeHeaderView::layoutSubviews();
    if (_editing)
        layoutExpanded();
    else
        layoutCollapsed();
}

void LDComposeRecipientView::layoutCollapsed() {
    // With the label ending at 40 in a view 320 wide, x is 46 and the width 320 - 46 - 6 = 268, or
    // 258 on a pad.
    double x = maxLabelX() + atomSpacing;
    double width = bounds().width() - x - atomSpacing;
    if (SysScreen::isPad())
        width -= tabletCollapsedMargin;
    _textField->setFrame({x, collapsedTextY, width, textFieldHeight});
    // Overwrites whatever the field holds, so typed text must be finished before the view
    // collapses; textFieldDidResignFirstResponder keeps to that order.
    _textField->setText(ld_commaSeparatedRecipientListWithWidthForFontUsingSelector<Ref<LDComposeRecipient>>(
        _recipients, width, _textField->font(),
        [](const Ref<LDComposeRecipient>& recipient) { return recipient->displayString(); }));
    _laidOutCollapsed = true;
    updateContentSize({width, collapsedHeight});
}

void LDComposeRecipientView::layoutExpanded() {
    // A copy, so that adding the label's width does not build up in the stored insets from one
    // layout to the next.
    DwEdgeInsets insets = _contentInsetsWhileEditing;
    insets.left += maxLabelX();
    const DwRect content = DwRect{0, 0, bounds().width(), bounds().height()}.insetBy(insets);
    const double left = content.minX();
    double x = left + atomSpacing, y = firstRowY;
    auto me = self<LDComposeRecipientView>();
    for (const auto& recipient : _recipients) {
        Ref<LDComposeRecipientAtom> atom = atomForRecipient(recipient);
        bool isNew = !atom;
        if (isNew) {
            atom = make<LDComposeRecipientAtom>(DwRect{}, recipient, theme());
            atom->setDelegate(std::static_pointer_cast<LDComposeRecipientAtomDelegate>(me));
            // Recorded so that later layouts reuse this atom and only move it.
            _atoms.push_back({recipient, atom});
        }
        DwSize size = atom->sizeThatFits(content.size);
        // The atom's own fitting never exceeds the room it is offered.
        size.width = std::min(size.width, content.width());
        DwRect frame{x, y, size.width, size.height};
        // Take a label ending at 40, no insets and a view 320 wide, so content runs from 40 to
        // 320. Atoms 100 wide go at 46 and 152; the third would span 258 to 358, so it wraps to x
        // 40, one atom height plus 9 further down. Wrapped rows start at the content's edge,
        // without the gap that the first row has after the label.
        if (frame.maxX() > content.maxX()) {
            x = left;
            y += size.height + rowSpacing;
            frame.origin = {x, y};
        }
        atom->setFrame(frame);
        // Added only after its frame is set, so a new atom does not enter the view with the empty
        // frame it was made with.
        if (isNew)
            addSubview(atom);
        x += size.width + atomSpacing;
    }
    // Only the list of names that the collapsed form put there goes; typed text stays through any
    // later layout (a rotation, a recipient added by the game).
    if (_laidOutCollapsed)
        _textField->setText(std::string());
    _laidOutCollapsed = false;
    // The wrap test is against the content's width, not its right edge.
    if (x + textFieldMinimumWidth > content.width()) {
        y += textFieldRowHeight;
        x = left;
    }
    // The field takes the rest of the row. In a view 320 wide with the label ending at 40 and no
    // insets or recipients, x is 46 and the width is 280 - 6 = 274, which ends at 320.
    _textField->setFrame({x, y + 1, content.width() - (x - left), textFieldHeight});
    // With no recipients on the first row y is 9, and 9 + 1 + 25 + 4.5 = 39.5 is floored to 39.
    updateContentSize({bounds().width(), std::floor(y + 1 + textFieldHeight + 4.5)});
}

void LDComposeRecipientView::updateContentSize(DwSize size) {
    // The size is stored before the delegate hears of it, so a delegate that lays the view out
    // again at the same size stops here instead of looping.
    if (size == contentSize())
        return;
    setContentSize(size);
    if (auto delegate = composeDelegate())
        delegate->composeRecipientViewDidChangeSize(self<LDComposeRecipientView>(), size);
}

// Selection and keys.

bool LDComposeRecipientView::becomeFirstResponder() {
    return _textField->becomeFirstResponder();
}

void LDComposeRecipientView::selectComposeRecipientAtom(const Ref<LDComposeRecipientAtom>& atom) {
    // The atom is null when the caller's lookup found none, as happens while the view is
    // collapsed.
    if (!atom || atom == _selectedAtom)
        return;
    if (!_parentIsClosing && _editing && !text().empty())
        finishEnteringRecipient();
    // Must come before the next lines: it shows the caret and clears the arrow key target, both of
    // which are then set for the new atom.
    deselectAtom();
    SysKeyboard::automaticKeyboard()->setCaretHidden(true);
    atom->setSelected(true);
    _selectedAtom = atom;
    _textField->setArrowKeyTarget(atom);
}

void LDComposeRecipientView::composeRecipientAtomSelectPrevious(const Ref<LDComposeRecipientAtom>& atom) {
    std::ptrdiff_t index = atom ? indexOfRecipient(atom->recipient()) : -1;
    // At the first atom the index is 0 and the selection stays where it is.
    if (index > 0)
        selectComposeRecipientAtom(atomForRecipient(_recipients[static_cast<std::size_t>(index - 1)]));
}

void LDComposeRecipientView::composeRecipientAtomSelectNext(const Ref<LDComposeRecipientAtom>& atom) {
    std::ptrdiff_t index = atom ? indexOfRecipient(atom->recipient()) : -1;
    // With three recipients, index 2 is the last, since 2 + 1 >= 3. An atom whose recipient is no
    // longer in the list gives -1 and also hands the keys back to the field.
    if (index < 0 || index + 1 >= static_cast<std::ptrdiff_t>(_recipients.size())) {
        deselectAtom();
        becomeFirstResponder();
        return;
    }
    selectComposeRecipientAtom(atomForRecipient(_recipients[static_cast<std::size_t>(index + 1)]));
}

void LDComposeRecipientView::deselectAtom() {
    if (!_selectedAtom)
        return;
    _selectedAtom->setSelected(false);
    _selectedAtom = nullptr;
    _textField->setArrowKeyTarget({});
    // Nothing stands for the insertion point any more.
    SysKeyboard::automaticKeyboard()->setCaretHidden(false);
}

void LDComposeRecipientView::deleteSelectedAtom() {
    // The selection is cleared before the removal, so whatever the delegate does in response finds
    // no atom selected. The local reference keeps the atom alive until its recipient has been
    // read.
    Ref<LDComposeRecipientAtom> atom = std::move(_selectedAtom);
    _selectedAtom = nullptr;
    _textField->setArrowKeyTarget({});
    if (atom)
        removeRecipient(atom->recipient());
    SysKeyboard::automaticKeyboard()->setCaretHidden(false);
}

void LDComposeRecipientView::selectLastAtom() {
    if (_recipients.empty())
        return;
    selectComposeRecipientAtom(atomForRecipient(_recipients.back()));
}

void LDComposeRecipientView::finishEnteringRecipient() {
    if (auto delegate = composeDelegate())
        delegate->composeRecipientViewDidFinishEnteringRecipient(self<LDComposeRecipientView>());
}

bool LDComposeRecipientView::textFieldShouldBecomeFirstResponder(const Ref<SysTextField>&) {
    if (!_editable)
        return false;
    if (auto delegate = composeDelegate())
        delegate->composeRecipientViewWillBecomeFirstResponder(self<LDComposeRecipientView>());
    return true;
}

void LDComposeRecipientView::textFieldDidBecomeFirstResponder(const Ref<SysTextField>&) {
    auto me = self<LDComposeRecipientView>();
    // Expanding comes first because selectLastAtom below needs the atoms that this layout makes.
    setEditing(true);
    if (auto delegate = composeDelegate())
        delegate->composeRecipientViewDidBecomeFirstResponder(me);
    // When the list is full the last atom is selected, so the next typed character asks for that
    // recipient's removal before it goes in.
    if (!_addable())
        selectLastAtom();
}

void LDComposeRecipientView::textFieldDidResignFirstResponder(const Ref<SysTextField>&) {
    auto me = self<LDComposeRecipientView>();
    // Finished before collapsing, which would replace the typed text with the names. While the
    // parent closes, the text is left unfinished.
    if (!_parentIsClosing && _editing && !_textField->searchText().empty())
        finishEnteringRecipient();
    auto delegate = composeDelegate();
    // While the contact picker is up, the field loses focus but stays expanded; only the atom
    // selection ends.
    if (delegate && delegate->composeRecipientViewIsShowingPeoplePicker(me)) {
        deselectAtom();
        return;
    }
    setEditing(false);
    // setEditing has taken the atoms out of the view but leaves the selection alone, so this
    // releases the selected atom and shows the caret again.
    deselectAtom();
}

bool LDComposeRecipientView::textFieldShouldReturn(const Ref<SysTextField>&) {
    auto me = self<LDComposeRecipientView>();
    if (!text().empty())
        finishEnteringRecipient();
    else if (auto delegate = composeDelegate())
        delegate->composeRecipientViewReturnPressed(me);
    // Return is dealt with here in both cases, so the field's own handling is declined.
    return false;
}

bool LDComposeRecipientView::keyboardInputShouldInsertTextIsMarkedText(const Ref<SysKeyboard>&,
                                                                       const std::string& typed, bool) {
    auto me = self<LDComposeRecipientView>();
    // Only a lone comma after typed text ends an address. With nothing typed, a comma is inserted
    // like any other character.
    if (typed == "," && !text().empty()) {
        finishEnteringRecipient();
        return false;
    }
    // Typing over a selected atom replaces it: the atom goes, then the character is inserted.
    if (_selectedAtom)
        deleteSelectedAtom();
    return true;
}

bool LDComposeRecipientView::keyboardInputShouldDelete(const Ref<SysKeyboard>&) {
    // Tests the untrimmed text, so a lone space is still deleted by the keyboard. In an empty
    // field with A and B, the first Backspace selects B, the second asks for its removal, and the
    // third selects the last one left.
    if (!_textField->searchText().empty())
        return true;
    auto me = self<LDComposeRecipientView>();
    if (_selectedAtom)
        deleteSelectedAtom();
    else
        selectLastAtom();
    return false;
}

void LDComposeRecipientView::keyboardInputChangedSelection(const Ref<SysKeyboard>&) {
    deselectAtom();
}

// The contact picker.

bool LDComposeRecipientView::shouldShowCardForPerson(const Ref<SysContactPerson>& person) {
    if (!person)
        return true;
    struct Found {
        SysContactProperty property;
        std::int32_t identifier;
    };
    // Holds the one value found so far over all the properties. A property with several values, or
    // a second property with a value, makes the choice ambiguous and shows the card; so does
    // finding no value at all.
    std::optional<Found> single;
    for (SysContactProperty property : _properties) {
        const std::optional<SysContactMultiValue>& values = person->valuesForProperty(property);
        if (!values || values->empty())
            continue;
        if (single || values->count() > 1)
            return true;
        single = Found{property, values->entries().front().identifier};
    }
    if (!single)
        return true;
    addRecordPropertyIdentifier(person, single->property, single->identifier);
    if (auto delegate = composeDelegate())
        delegate->composeRecipientViewDidFinishPickingRecipient(self<LDComposeRecipientView>());
    return false;
}

void LDComposeRecipientView::_dismissPicker(const Ref<SysPeoplePickerNavigationController>&) {
    if (auto delegate = composeDelegate())
        delegate->composeRecipientViewDidFinishPickingRecipient(self<LDComposeRecipientView>());
    // Comes after the delegate has been told, because losing focus makes the view ask it whether
    // the picker is still showing, and the answer decides whether the field collapses.
    if (!_addable())
        _textField->resignFirstResponder();
}

void LDComposeRecipientView::peoplePickerNavigationControllerDidCancel(
    const Ref<SysPeoplePickerNavigationController>& picker) {
    _dismissPicker(picker);
}

bool LDComposeRecipientView::peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
    const Ref<SysPeoplePickerNavigationController>& picker, const Ref<SysContactPerson>& person) {
    if (shouldShowCardForPerson(person))
        return true;
    // Reached only when a contact was taken; cancelling leaves this setting alone.
    if (picker)
        picker->setSavesState(true);
    _dismissPicker(picker);
    return false;
}

bool LDComposeRecipientView::peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
    const Ref<SysPeoplePickerNavigationController>& picker, const Ref<SysContactPerson>& person,
    SysContactProperty property, std::int32_t identifier) {
    addRecordPropertyIdentifier(person, property, identifier);
    if (picker)
        picker->setSavesState(true);
    _dismissPicker(picker);
    return false;
}

// Text changes.

void LDComposeRecipientView::textChanged() {
    auto fireDate = SysClock::now() + std::chrono::duration_cast<SysClock::Duration>(SysDuration(textChangeDelay));
    // A pending timer is moved rather than replaced. Changes at 0, 0.1 and 0.2 seconds give one
    // report, at about 0.5 seconds.
    if (_delayTimer && _delayTimer->isValid()) {
        _delayTimer->setFireDate(fireDate);
        return;
    }
    WeakRef<LDComposeRecipientView> weak = self<LDComposeRecipientView>();
    _delayTimer = SysTimer::scheduledTimerWithTimeInterval(textChangeDelay, [weak](const Ref<SysTimer>&) {
        if (auto me = weak.lock())
            me->delayTimerFired();
    });
}

void LDComposeRecipientView::cancelDelayTimer() {
    if (_delayTimer)
        _delayTimer->invalidate();
    _delayTimer = nullptr;
}

void LDComposeRecipientView::delayTimerFired() {
    // Cleared before the call, so a text change made by the delegate during it starts a new timer.
    // The text is read only now, so the delegate gets the latest.
    cancelDelayTimer();
    if (auto delegate = composeDelegate())
        delegate->composeRecipientViewTextDidChange(self<LDComposeRecipientView>(), text());
}

void LDComposeRecipientView::windowDidResignKey(const Ref<SysObject>& window) {
    Ref<SysWindow> own = _textField->window();
    // A field that is in no window is left out first, or its null window would match a notice
    // without an object.
    if (own && window.get() == own.get())
        _textField->resignFirstResponder();
}

// The list and its atoms.

void LDComposeRecipientView::removeAtom(const Ref<LDComposeRecipient>& recipient) {
    auto found = std::find_if(_atoms.begin(), _atoms.end(),
                              [&](const AtomEntry& entry) { return sameRecipient(entry.recipient, recipient); });
    if (found == _atoms.end())
        return;
    // Erasing destroys the entry, so the atom is held here until it has left its superview.
    Ref<LDComposeRecipientAtom> atom = found->atom;
    _atoms.erase(found);
    atom->removeFromSuperview();
}

void LDComposeRecipientView::removeAllAtoms() {
    // Moved out first, so the member list is already empty while the views are being removed.
    std::vector<AtomEntry> atoms = std::move(_atoms);
    _atoms.clear();
    for (const AtomEntry& entry : atoms)
        entry.atom->removeFromSuperview();
}

std::ptrdiff_t LDComposeRecipientView::indexOfRecipient(const Ref<LDComposeRecipient>& recipient) const {
    for (std::size_t i = 0; i < _recipients.size(); ++i)
        if (sameRecipient(_recipients[i], recipient))
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// The undo manager comes from the key window's first responder, not from this view. When there is
// none the step is dropped, and the caller's change goes ahead without undo.
void LDComposeRecipientView::registerUndo(std::function<void(LDComposeRecipientView&)> step,
                                          const char* actionNameKey) {
    Ref<SysWindow> window = SysWindow::keyWindow();
    Ref<SysResponder> responder = window ? window->firstResponder() : nullptr;
    Ref<SysUndoManager> undo = responder ? responder->undoManager() : nullptr;
    if (!undo)
        return;
    WeakRef<LDComposeRecipientView> weak = self<LDComposeRecipientView>();
    undo->registerUndoWithTarget(this, [weak, step = std::move(step)] {
        if (auto me = weak.lock())
            step(*me);
    });
    // While undoing, the reverse step keeps the first action's name: undoing a deletion calls
    // addRecipient, which would otherwise rename it to an addition.
    if (!undo->isUndoing())
        undo->setActionName(LDLocalizedString(actionNameKey));
}

} // namespace ludora
