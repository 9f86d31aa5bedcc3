/*
 * Connects the recipient field, the contact search and the suggestions list. Typed text arrives in
 * composeRecipientViewTextDidChange, which starts a search; its batches fill _searchResultItems,
 * and the last batch decides whether the list is shown. _showingSearchResults is the shared state:
 * it helps choose the height reported to the delegate, holds back resizing of the field, and has
 * to change before _updateContentSize runs. The view does not set its own frame: it reports a
 * wanted size and reads its bounds afterwards, since the delegate may have changed them.
 */
#include "ludora/screens/compose/LDRecipientSelectionView.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysOperationQueue.h"
#include "ludora/host/contacts/SysCompoundPredicate.h"
#include "ludora/host/contacts/SysContactStore.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysPopoverController.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDRecipientTextField.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

// Serves both as the least height the area asks for and as the height of one row when the field is
// scrolled to its last row.
constexpr double minimumHeight = 44;
constexpr double fieldTop = 1;
/// The field stands 1 point below the area's top and 2 above its bottom.
constexpr double fieldHeightInset = 3;
constexpr int middleSectionLocation = 1;

} // namespace

// Only stores its arguments. The subviews are built in didConstruct, which hands out references to
// this view.
LDRecipientSelectionView::LDRecipientSelectionView(const DwRect& frame,
                                                   std::vector<SysContactProperty> contactProperties,
                                                   Ref<LDUITheme> theme)
    : SysView(frame)
    , _contactProperties(std::move(contactProperties))
    , _theme(std::move(theme)) {}

// The search, the field and the suggestions controller may be held elsewhere too, so they are
// stopped or detached here rather than left reporting to a view that is gone. The checks are
// needed because the search, the controller and the store are created only on demand.
LDRecipientSelectionView::~LDRecipientSelectionView() {
    if (_searchOperation)
        _searchOperation->cancel();
    if (_toField)
        _toField->setComposeDelegate({});
    if (_suggestedContactsController)
        _suggestedContactsController->setDelegate({});
    if (_contactsStore)
        _contactsStore->close();
}

void LDRecipientSelectionView::didConstruct() {
    SysView::didConstruct();
    setBackgroundColor(SysColor::clearColor());
    const DwRect b = bounds();

    _toField = make<LDComposeRecipientView>(DwRect{0, fieldTop, frame().width(), minimumHeight});
    _toField->setTheme(_theme);
    _toField->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleBottomMargin);
    _toField->setProperties(_contactProperties);
    _toField->setLabel(LDLocalizedString("TO_LABEL"));
    _toField->setComposeDelegate(
        std::static_pointer_cast<LDComposeRecipientViewDelegate>(self<LDRecipientSelectionView>()));

    const Ref<LDRecipientTextField>& text = _toField->textField();
    if (_theme) {
        text->setInsertionPointColor(_theme->color(LDThemeColor::textFieldInsertionPointColor));
        text->setSelectionBarColor(_theme->color(LDThemeColor::textFieldInsertionPointColor));
        text->setSelectionHighlightColor(_theme->color(LDThemeColor::textFieldSelectionColor));
        text->setSelectionDragDotImage(_theme->image(LDThemeImage::textFieldSelectionDragDotImage));
        text->setTextColor(_theme->color(LDThemeColor::typedTextColor));
    }
    _toField->setBackgroundColor(SysColor::clearColor());
    _toField->setTheme(_theme);

    Ref<SysImage> separator = _theme ? _theme->image(LDThemeImage::horizontalSeparatorImage) : nullptr;
    DwSize separatorSize = separator ? separator->size() : DwSize{};
    // The separator lies one point below the bottom edge, outside the bounds, and starts 4 points
    // to the left of them. Without a theme image its size is zero.
    _separatorView =
        make<SysImageView>(DwRect{b.minX() - 4, b.height() + 1, separatorSize.width, separatorSize.height});
    _separatorView->setImage(separator);
    _separatorView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
    _separatorView->setContentMode(SysViewContentMode::left);
    addSubview(_separatorView);

    _backgroundView = make<SysImageView>(b);
    _backgroundView->setImage(_theme ? _theme->textFieldBackgroundImageWithSectionLocation(middleSectionLocation)
                                     : nullptr);
    _backgroundView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
    _backgroundView->setContentMode(SysViewContentMode::scaleToFill);
    addSubview(_backgroundView);

    // The field is added last so that it stands in front of the background.
    _toField->setClipsToBounds(true);
    addSubview(_toField);

    // The handler belongs to this view, so it holds only a weak reference; a strong one would make
    // the view keep itself alive.
    auto weak = weakSelf<LDRecipientSelectionView>();
    handleAction(LDRecipientSelectionAddButtonClicked, std::function<void(Ref<SysButton>)>([weak](Ref<SysButton>) {
                     if (auto me = weak.lock())
                         me->addButtonClicked();
                 }));
    _updateContentSize();
}

bool LDRecipientSelectionView::hasText() const {
    return !_toField->text().empty();
}

const std::vector<Ref<LDComposeRecipient>>& LDRecipientSelectionView::recipients() const {
    return _toField->recipients();
}

// The local strong reference keeps the view alive to the end of the method, even if the delegate
// lets go of it during the callback. The delegate hears of the change before the suggestions are
// hidden, so isShowingSearchResults can still be true at that moment.
void LDRecipientSelectionView::reset() {
    auto me = self<LDRecipientSelectionView>();
    _toField->clearText();
    if (auto delegate = this->delegate())
        delegate->recipientSelectionViewRecipientListChanged(me);
    _hideSearchResults(true);
    _updateContentSize();
}

void LDRecipientSelectionView::layoutSubviews() {
    const DwRect b = bounds();
    _backgroundView->setFrame(b);
    // The separator keeps its size and only moves with the bottom edge. The field is not laid out
    // here; its frame follows its content in composeRecipientViewDidChangeSize.
    DwSize size = _separatorView->frame().size;
    _separatorView->setFrame({0, b.maxY() + 1, size.width, size.height});
}

// The view passes itself twice: as the sender and as the delegate for the picker.
void LDRecipientSelectionView::addButtonClicked() {
    auto me = self<LDRecipientSelectionView>();
    if (auto delegate = this->delegate())
        delegate->recipientSelectionViewShowPeoplePickerWithDelegate(me, me);
}

// Size.

void LDRecipientSelectionView::_updateContentSize() {
    // Normally the field's content decides the height. While suggestions show on a handset, the
    // end of the table's rows does: a table at y 44 with 300 points of rows asks for 344. A
    // content height of 30 is raised to 44.
    double height = _toField->contentSize().height;
    if (_showingSearchResults && !SysScreen::isPad() && _suggestedContactsController) {
        Ref<SysTableView> table = _suggestedContactsController->searchResultsTable();
        height = table->frame().minY() + table->contentSize().height;
    }
    DwSize size{frame().width(), std::max(minimumHeight, height)};
    if (auto delegate = this->delegate())
        delegate->recipientSelectionViewContentSizeChanged(self<LDRecipientSelectionView>(), size);
}

void LDRecipientSelectionView::composeRecipientViewDidChangeSize(const Ref<LDComposeRecipientView>&, DwSize size) {
    auto me = self<LDRecipientSelectionView>();
    // While suggestions show, the field keeps its frame, because the table was placed against its
    // lower edge; reflow() hides the suggestions first for that reason. The delegate is told the
    // new size in either case.
    if (!_showingSearchResults && _toField->frame().height() != size.height) {
        _updateContentSize();
        // Read only after _updateContentSize, in which the delegate may have resized this view.
        // With bounds 80 high, the field gets y 1 and height 77.
        DwRect b = bounds();
        DwRect fieldFrame{b.minX(), b.minY() + fieldTop, b.width(), b.height() - fieldHeightInset};
        _toField->setFrame(fieldFrame);
        // The last row, where typing happens, stays in sight.
        DwRect lastRow = fieldFrame;
        // This y counts within the field's content: a content height of 88 gives 44, the start of
        // the second of two 44-point rows.
        lastRow.origin.y = size.height - minimumHeight;
        _toField->scrollRectToVisible(lastRow, true);
    }
    if (auto delegate = this->delegate())
        delegate->recipientSelectionViewDidChangeSize(me, size);
}

void LDRecipientSelectionView::reflow() {
    // The suggestions are taken down and put back around the field's reflow. Otherwise
    // composeRecipientViewDidChangeSize would ignore the field's new height, and the table, which
    // is positioned only when it is added, would stay at the old edge. During a rotation only the
    // field is reflowed.
    if (_showingSearchResults && !_duringRotation) {
        _hideSearchResults(false);
        _toField->reflow();
        _showSearchResults(false);
        return;
    }
    _toField->reflow();
}

// Editing and the add-contact button.

void LDRecipientSelectionView::makeAddContactButton() {
    Ref<SysImage> image = _theme ? _theme->image(LDThemeImagePair::addContactImageSelected, false) : nullptr;
    DwSize size = image ? image->size() : DwSize{};
    const double margin = SysScreen::isPad() ? 16 : 8;
    const DwRect b = bounds();
    // The button sits at the right edge, centred vertically on a whole point. A 30 by 30 image in
    // bounds of 320 by 44 with the handset margin of 8 gives x 282 and y 7.
    _addContactButton = make<SysButton>(
        DwRect{b.maxX() - size.width - margin, std::floor((b.height() - size.height) * 0.5), size.width, size.height});
    _addContactButton->setAutoresizingMask(SysViewAutoresizingFlexibleLeftMargin |
                                           SysViewAutoresizingFlexibleBottomMargin);
    _addContactButton->setImageForState(image, SysControlStateNormal);
    _addContactButton->setAdjustsImageWhenHighlighted(true);
    _addContactButton->setAccessibilityLabel("Add contact");
    _addContactButton->addTargetActionForControlEvents(
        self<LDRecipientSelectionView>(), LDRecipientSelectionAddButtonClicked, SysControlEventTouchUpInside);
    // Reserves the button's strip at the right of the field while it is edited, 38 points in the
    // same example, so that text does not run beneath the button.
    _toField->setContentInsetsWhileEditing({0, 0, 0, size.width + margin});
    addSubview(_addContactButton);
}

void LDRecipientSelectionView::fadeAddContactButton(double alpha) {
    Ref<SysButton> button = _addContactButton;
    SysView::animateWithDurationAnimationsCompletion(SysViewAnimationOptions{}.duration,
                                                     [&] { button->setAlpha(alpha); });
}

// The button is made at the first edit and kept from then on; later edits only fade it in and out.
void LDRecipientSelectionView::composeRecipientViewBeganEditing(const Ref<LDComposeRecipientView>&) {
    if (!_addContactButton)
        makeAddContactButton();
    fadeAddContactButton(1);
}

// While the people picker is marked visible the button stays, even though the field has stopped
// being edited.
void LDRecipientSelectionView::composeRecipientViewEndedEditing(const Ref<LDComposeRecipientView>&) {
    if (!_peoplePickerVisible && _addContactButton)
        fadeAddContactButton(0);
}

// What the field asks.

void LDRecipientSelectionView::composeRecipientViewRequestDeleteRecipientAtIndex(const Ref<LDComposeRecipientView>&,
                                                                                 std::size_t index) {
    auto me = self<LDRecipientSelectionView>();
    _toField->removeAddressAtIndex(static_cast<std::ptrdiff_t>(index));
    if (auto delegate = this->delegate())
        delegate->recipientSelectionViewRecipientListChanged(me);
}

void LDRecipientSelectionView::composeRecipientViewDidFinishEnteringRecipient(const Ref<LDComposeRecipientView>&) {
    auto me = self<LDRecipientSelectionView>();
    // The text is taken before the field is cleared, since it is needed for the check below.
    std::string text = _toField->text();
    _toField->clearText();
    _hideSearchResults(true);
    auto delegate = this->delegate();
    // A maximum of 0 means no limit. With a maximum of 3, a field that already holds 3 recipients
    // is full and the text is not added. The delegate is asked about validity only when there is
    // room and text, and without a delegate nothing is added. The typed text is gone from the
    // field in every case, and the list change is reported even when no recipient was added.
    const std::int32_t maximum = _toField->maxRecipients();
    bool full = maximum != 0 && static_cast<std::int64_t>(_toField->recipients().size()) >= maximum;
    if (!full && !text.empty() && delegate && delegate->recipientSelectionViewIsValidAddress(me, text))
        _toField->addAddress(text);
    if (delegate)
        delegate->recipientSelectionViewRecipientListChanged(me);
}

void LDRecipientSelectionView::composeRecipientViewReturnPressed(const Ref<LDComposeRecipientView>&) {
    if (auto delegate = this->delegate())
        delegate->recipientSelectionViewReturnPressed(self<LDRecipientSelectionView>());
}

Ref<LDComposeRecipient>
LDRecipientSelectionView::composeRecipientViewComposeRecipientForAddress(const Ref<LDComposeRecipientView>&,
                                                                         const std::string& address) {
    auto delegate = this->delegate();
    return delegate ? delegate->recipientSelectionViewRecipientForAddress(self<LDRecipientSelectionView>(), address)
                    : nullptr;
}

std::optional<Ref<LDComposeRecipient>>
LDRecipientSelectionView::composeRecipientViewComposeRecipientForRecordPropertyIdentifier(
    const Ref<LDComposeRecipientView>&, const Ref<SysContactPerson>& person, SysContactProperty property,
    std::int32_t identifier) {
    // The returned optional always holds a value; when there is no delegate, or the delegate has
    // no recipient to give, that value is a null reference and not an empty optional.
    auto delegate = this->delegate();
    if (!delegate)
        return Ref<LDComposeRecipient>();
    return delegate->recipientSelectionViewRecipientForRecordPropertyIdentifier(self<LDRecipientSelectionView>(),
                                                                                person, property, identifier);
}

void LDRecipientSelectionView::composeRecipientViewDidFinishPickingRecipient(const Ref<LDComposeRecipientView>&) {
    if (auto delegate = this->delegate())
        delegate->recipientSelectionViewFinishedWithPeoplePicker(self<LDRecipientSelectionView>());
}

void LDRecipientSelectionView::composeRecipientViewTextDidChange(const Ref<LDComposeRecipientView>&,
                                                                 const std::string& text) {
    // Text changes that arrive while the field is not being edited start no search and are not
    // passed on.
    if (!_toField->isEditing())
        return;
    auto me = self<LDRecipientSelectionView>();
    _searchWithText(text);
    auto delegate = this->delegate();
    // Empty text hides the suggestions at once, since no search will run to do it later. For other
    // text the list stays up, emptied, until the new search's last batch decides.
    if (text.empty()) {
        if (_toField->recipients().empty() && delegate)
            delegate->recipientSelectionViewRecipientListChanged(me);
        _hideSearchResults(true);
    }
    if (delegate)
        delegate->recipientSelectionViewTextChanged(me);
}

// Rotation and first responder.

void LDRecipientSelectionView::willRotateToInterfaceOrientation(SysInterfaceOrientation, double) {
    // The popover is dismissed but its controller is kept, which is how
    // didRotateFromInterfaceOrientation knows to present it again. _hideSearchResults, by
    // contrast, drops the controller. The flag keeps reflow() from rebuilding the suggestions in
    // between.
    _duringRotation = true;
    if (_composePopoverController)
        _composePopoverController->dismissPopoverAnimated(false);
}

void LDRecipientSelectionView::didRotateFromInterfaceOrientation(SysInterfaceOrientation) {
    _duringRotation = false;
    if (_composePopoverController)
        presentPopover(false);
}

void LDRecipientSelectionView::reallyResignFirstResponder() {
    Ref<SysWindow> window = SysWindow::keyWindow();
    Ref<SysResponder> responder = window ? window->firstResponder() : nullptr;
    if (!responder)
        return;
    // Handles three holders of the status: a direct subview of the field, the field itself and
    // this view. A responder anywhere else in the window is left alone.
    auto view = std::dynamic_pointer_cast<SysView>(responder);
    if (view && view->superview() == _toField)
        view->resignFirstResponder();
    else if (responder == _toField)
        _toField->resignFirstResponder();
    else if (responder.get() == this)
        resignFirstResponder();
}

// Suggestions.

void LDRecipientSelectionView::presentPopover(bool animated) {
    // The rectangle is the field's frame, which is expressed in its superview's coordinates, so
    // the superview has to be the view passed along. The popover controller must exist before this
    // is called.
    _composePopoverController->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
        _toField->frame(), _toField->superview(), SysPopoverArrowDirectionAny, animated);
}

void LDRecipientSelectionView::_showSearchResults(bool /*animated*/) {
    // Set first because _updateContentSize reads it. On the very first showing there is no
    // controller yet, so that call still reports the field's height; the call at the end then
    // covers the table. Bounds and field frame are read after it, as the delegate may have resized
    // the view.
    _showingSearchResults = true;
    _updateContentSize();
    const DwRect b = bounds();
    const DwRect fieldFrame = _toField->frame();
    if (!_suggestedContactsController) {
        _suggestedContactsController = make<LDComposeSuggestedContactsController>();
        _suggestedContactsController->setDelegate(
            std::static_pointer_cast<LDComposeSuggestedContactsControllerDelegate>(self<LDRecipientSelectionView>()));
    }
    _suggestedContactsController->setSearchResultItems(_searchResultItems);
    if (SysScreen::isPad()) {
        // The popover comes in animated whatever is asked, also when a reflow puts it back.
        _composePopoverController = make<SysPopoverController>(_suggestedContactsController);
        presentPopover(true);
        return;
    }
    Ref<SysTableView> table = _suggestedContactsController->searchResultsTable();
    // A table that is already in place keeps its frame, scroll position and insets.
    if (table->superview())
        return;
    // The table overlaps the field's last point: a field at y 1 with height 44 ends at 45, so the
    // table starts at 44.
    const double top = fieldFrame.maxY() - 1;
    table->setFrame({b.minX(), top, b.width(), b.height() - top});
    // The same table is used for each showing, so the selection and scroll position of the last
    // one are cleared here.
    if (auto selected = table->indexPathForSelectedRow())
        table->deselectRowAtIndexPathAnimated(*selected, false);
    table->setContentOffset({0, 0});
    DwEdgeInsets insets = table->contentInset();
    // Extra room below the rows lets the last of them be scrolled clear of the keyboard. With the
    // top at 44 and a keyboard of 216 points, the inset is 260; the scroll indicator gets the same
    // one.
    insets.bottom = top + SysKeyboard::automaticKeyboard()->height();
    table->setContentInset(insets);
    DwEdgeInsets indicators = table->scrollIndicatorInsets();
    indicators.bottom = insets.bottom;
    table->setScrollIndicatorInsets(indicators);
    addSubview(table);
    // Now that the list stands below the field, the wanted height can reach to its end.
    _updateContentSize();
}

void LDRecipientSelectionView::_hideSearchResults(bool animated) {
    if (!_showingSearchResults)
        return;
    // Cleared before _updateContentSize so that the height goes back to that of the field.
    _showingSearchResults = false;
    _updateContentSize();
    if (SysScreen::isPad()) {
        if (_composePopoverController)
            _composePopoverController->dismissPopoverAnimated(animated);
        // With the reference gone, the end of a rotation does not bring the popover back. The
        // suggestions controller itself is kept for the next showing.
        _composePopoverController = nullptr;
    } else if (_suggestedContactsController) {
        _suggestedContactsController->searchResultsTable()->removeFromSuperview();
    }
}

void LDRecipientSelectionView::_updateShowingSearch() {
    // Acts only when the visible state has to change. Calling _showSearchResults again for a list
    // already up would make a second popover on a tablet.
    bool hasItems = !_searchResultItems.empty();
    if (hasItems && !_showingSearchResults)
        _showSearchResults(true);
    else if (!hasItems && _showingSearchResults)
        _hideSearchResults(true);
}

void LDRecipientSelectionView::giveSuggestionsToController() {
    // The controller is made at the first showing, or set from outside; until then there is no one
    // to hand the items to, and _showSearchResults passes them on when it creates it.
    if (!_suggestedContactsController)
        return;
    _suggestedContactsController->setSearchResultItems(_searchResultItems);
    _suggestedContactsController->searchResultsTable()->reloadData();
}

void LDRecipientSelectionView::dropSuggestions() {
    _searchResultItems.clear();
    giveSuggestionsToController();
}

Ref<SysContactStore> LDRecipientSelectionView::contactsStore() {
    // A store that could not be opened is tried again by the next search: the player may have
    // allowed the contacts in the meantime.
    if (!_contactsStore)
        _contactsStore = SysContactStore::open();
    return _contactsStore;
}

void LDRecipientSelectionView::_searchWithText(const std::string& text) {
    // Dropping the pointer matters as much as cancelling: searchOperationDidFindMatchesMoreComing
    // compares against it, so a late report from the old search is ignored.
    if (_searchOperation) {
        _searchOperation->cancel();
        _searchOperation = nullptr;
    }
    // Empty text does not open the store; it only ends the running search and clears the matches.
    Ref<SysContactStore> store = text.empty() ? nullptr : contactsStore();
    if (store) {
        std::vector<Ref<SysContactPredicate>> conditions;
        // One condition per property, matching values that begin with the text in either case;
        // properties that yield no condition are skipped. The name condition joins them, and the
        // whole is an "or", so a person needs to meet just one.
        for (SysContactProperty property : _contactProperties)
            if (auto condition = SysContactSearchOperation::personPredicateForValue(
                    property, text, SysContactComparison::PrefixCaseInsensitive))
                conditions.push_back(std::move(condition));
        if (auto condition = SysContactSearchOperation::personPredicateForNameLike(text))
            conditions.push_back(std::move(condition));
        if (!conditions.empty()) {
            _searchOperation = make<SysContactSearchOperation>(
                SysCompoundPredicate::orPredicateWithSubpredicates(std::move(conditions)), store,
                std::static_pointer_cast<SysContactSearchOperationDelegate>(self<LDRecipientSelectionView>()));
            SysOperationQueue::mainQueue()->addOperation(_searchOperation);
        }
    }
    // Reports append to _searchResultItems, so the old matches must go or they would mix with the
    // new ones. This also happens when no search was started. _showingSearchResults is left as it
    // is, which avoids closing and reopening the list on each keystroke.
    dropSuggestions();
}

void LDRecipientSelectionView::searchOperationDidFindMatchesMoreComing(
    SysContactSearchOperation& operation, const std::vector<Ref<SysContactPerson>>& matches, bool moreComing) {
    // A search that a newer text replaced has nothing more to say.
    if (&operation != _searchOperation.get())
        return;
    auto me = self<LDRecipientSelectionView>();
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    for (const Ref<SysContactPerson>& person : matches) {
        if (!person)
            continue;
        // Only e-mail addresses become suggestions, whichever property or name was matched; a
        // person without one is passed over.
        const std::optional<SysContactMultiValue>& emails = person->valuesForProperty(SysContactProperty::email);
        if (!emails)
            continue;
        // Takes the first address that is not the local player's own and then stops, so a person
        // in a batch yields at most one suggestion. If the first of three entries is the player's,
        // the second is used; if all are, the person is left out.
        for (const SysContactValue& entry : emails->entries()) {
            if (player && player->hasEmailAddress(entry.value))
                continue;
            _searchResultItems.push_back(make<LDComposeRecipient>(person, person->recordID, SysContactProperty::email,
                                                                  entry.identifier, entry.value));
            break;
        }
    }
    // Earlier batches only collect; the list is shown, hidden or refreshed once, after the last
    // batch.
    if (moreComing)
        return;
    _searchOperation = nullptr;
    // Runs before the items are handed over, because showing the list may first have to create the
    // controller that receives them.
    _updateShowingSearch();
    giveSuggestionsToController();
    // The list's rows are counted now: the wanted height can reach to their end.
    if (_showingSearchResults)
        _updateContentSize();
}

void LDRecipientSelectionView::searchResultsControllerDidSelectRecipient(
    const Ref<LDComposeSuggestedContactsController>&, const Ref<LDComposeRecipient>& recipient) {
    auto me = self<LDRecipientSelectionView>();
    // Hidden first so that the field may take a new height again when the recipient is added and
    // the text reflowed. The delegate hears of the new recipient before the typed text is cleared,
    // so during that callback hasText() can still be true.
    _hideSearchResults(true);
    _toField->addRecipient(recipient);
    if (auto delegate = this->delegate())
        delegate->recipientSelectionViewRecipientListChanged(me);
    _toField->clearText();
    _toField->reflow();
}

} // namespace ludora
