/*
 * Runs a compose screen with a To-field area, a message area below it, an optional accessory view
 * and a contact picker that adds recipients. `loadView` builds the views. After that, a keyboard
 * coming up, a turn, a new view size or a new To-field height leads to
 * `_resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame`, which places the message by the
 * last known keyboard frame. Message text and added recipients are also kept in the controller, so
 * both can be given before the views exist. The picker sits in a popover on a tablet and is
 * presented by the navigation controller on a handset; `dismissPeoplePicker` ends both.
 */
#include "ludora/screens/compose/LDAbstractComposeController.h"

#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/contacts/SysContactPerson.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysDelayedPerform.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysRectValue.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDRecipientGenerator.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"
#include "ludora/screens/compose/LDRecipientTextField.h"
#include "ludora/tables/LDImageBackgroundView.h"
#include "ludora/tables/LDShadowAdditions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ludora {

namespace {

/// The message area of a handset before the gaps: (x, y, width, height).
const DwRect kTabletMessage{0, 80, 364, 230};
// The x of these areas is a placeholder, since the layout centres the area: 400 wide in a
// container of 480 gives 40, and the portrait 286 in 320 gives 17.
const DwRect kLandscapeMessage{0, 70, 400, 72};
const DwRect kPortraitMessage{0, 88, 286, 92};
/// A keyboard taller than this pushes a handset's message area up by the difference.
constexpr double kKeyboardAllowance = 218;

bool isLandscape(SysInterfaceOrientation orientation) {
    return orientation == SysInterfaceOrientation::landscapeLeft ||
           orientation == SysInterfaceOrientation::landscapeRight;
}

} // namespace

// Both the To-field area and the recipient generator take this list, so they search the same
// contact properties.
std::vector<SysContactProperty> LDContactPropertiesSearched() {
    return {SysContactProperty::email, SysContactProperty::firstName, SysContactProperty::lastName};
}

LDAbstractComposeController::LDAbstractComposeController() = default;

void LDAbstractComposeController::didConstruct() {
    LDViewController::didConstruct();
    // The observers here and in `loadView` hold the controller weakly, as the controller owns the
    // subscriptions and a strong reference would keep it alive through them.
    WeakRef<LDAbstractComposeController> weak = self<LDAbstractComposeController>();
    _localeObservation = SysNotificationCenter::defaultCenter().addObserver(
        SysCurrentLocaleDidChangeNotification, nullptr, [weak](const SysNotification& notice) {
            if (auto controller = weak.lock())
                controller->_localeChanged(notice);
        });
}

// A theme set on the controller goes before the shared one.
Ref<LDUITheme> LDAbstractComposeController::theme() const {
    return _theme ? _theme : LDUITheme::sharedTheme();
}

void LDAbstractComposeController::setComposeFieldsHidden(bool hidden) {
    if (hidden == _composeFieldsHidden)
        return;
    _composeFieldsHidden = hidden;
    updateViewVisibility();
}

// Sets the visibility of the parts through their alpha, so hidden views keep their frames and
// their place in the hierarchy. The accessory view shows only while the fields are shown and the
// keyboard is down. Views that have not been made yet are passed over.
void LDAbstractComposeController::updateViewVisibility() {
    const double fields = _composeFieldsHidden ? 0 : 1;
    const bool keyboardUp = SysKeyboard::automaticKeyboard()->isVisible();
    if (_beneathMessageView)
        _beneathMessageView->setAlpha(fields);
    if (_recipientSelectionView)
        _recipientSelectionView->setAlpha(fields);
    if (_accessoryView)
        _accessoryView->setAlpha(_composeFieldsHidden || keyboardUp ? 0 : 1);
}

void LDAbstractComposeController::setAccessoryView(Ref<SysView> view) {
    if (view == _accessoryView)
        return;
    if (_accessoryView)
        _accessoryView->removeFromSuperview();
    _accessoryView = std::move(view);
    // Before `loadView` there is no ground to add the view to; it is only kept, and `loadView`
    // adds it. Null removes the old view and puts nothing in its place.
    if (_accessoryView && _backgroundView)
        _backgroundView->addSubview(_accessoryView);
    layoutSubviewsForOrientation(interfaceOrientation());
    updateViewVisibility();
}

void LDAbstractComposeController::setMessageText(std::string text) {
    // The text is kept even without an entry view, and `loadView` hands it over later. It is
    // copied here because the parameter is moved into the view below.
    _lastMessage = text;
    if (!_messageEntryView)
        return;
    _messageEntryView->setText(std::move(text));
    // The range is read after the text is set, so that the two kept values belong together when
    // `textViewDidChange` goes back to them.
    _lastSelectedRange = _messageEntryView->selectedRange();
}

// Builds the hierarchy from the ground up: the entry view lies in the field image, that in the
// cell plate, and the plate on the background. The To-field area is added after the plate, so it
// lies above the message where they overlap. Frames are mostly empty here, as `viewWillAppear`
// does the first full layout.
void LDAbstractComposeController::loadView() {
    LDViewController::loadView();
    Ref<SysViewController> me = self<SysViewController>();
    if (SysScreen::isPad())
        set_ldShadowStyle(me, LDShadowStyle::none);
    Ref<LDUITheme> look = theme();

    _backgroundView = make<LDImageBackgroundView>(DwRect{});
    _backgroundView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    _backgroundView->setTheme(look);

    _messageEntryView = make<SysTextView>(DwRect{});
    _messageEntryView->setBackgroundColor(SysColor::clearColor());
    _messageEntryView->setOpaque(false);
    _messageEntryView->setBounces(false);
    _messageEntryView->setScrollEnabled(false);
    _messageEntryView->setEditable(true);
    _messageEntryView->setFont(look->font(LDThemeFont::typedTextFont));
    _messageEntryView->setTextColor(SysColor::whiteColor());
    _messageEntryView->setAutocorrectionType(SysTextAutocorrectionType::yes);
    _messageEntryView->setAutocapitalizationType(SysTextAutocapitalizationType::sentences);
    _messageEntryView->setDelegate(std::static_pointer_cast<SysTextViewDelegate>(self<LDAbstractComposeController>()));
    Ref<SysColor> caret = look->color(LDThemeColor::textFieldInsertionPointColor);
    _messageEntryView->setInsertionPointColor(caret);
    _messageEntryView->setSelectionBarColor(caret);
    _messageEntryView->setSelectionHighlightColor(look->color(LDThemeColor::textFieldSelectionColor));
    _messageEntryView->setSelectionDragDotImage(look->image(LDThemeImage::textFieldSelectionDragDotImage));
    if (!_lastMessage.empty())
        setMessageText(_lastMessage);

    _messageView = make<SysImageView>(
        look->textFieldBackgroundImageWithSectionLocation(int(SysTableViewCellSectionLocation::alone)));
    _messageView->setContentMode(SysViewContentMode::scaleToFill);
    _messageView->setUserInteractionEnabled(true);

    auto beneath = LDCellBackgroundView::cellBackgroundWithThemeTableViewStyle(look, SysTableViewStyle::grouped);
    beneath->setSectionLocationAnimated(SysTableViewCellSectionLocation::alone, false);
    beneath->setUserInteractionEnabled(true);
    _beneathMessageView = beneath;

    _messageView->addSubview(_messageEntryView);
    _beneathMessageView->addSubview(_messageView);
    _backgroundView->addSubview(_beneathMessageView);

    _recipientSelectionView = make<LDRecipientSelectionView>(DwRect{0, 0, 0, 44}, LDContactPropertiesSearched(), look);
    _recipientSelectionView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth |
                                                 SysViewAutoresizingFlexibleBottomMargin);
    _recipientSelectionView->setDelegate(
        std::static_pointer_cast<LDRecipientSelectionViewDelegate>(self<LDAbstractComposeController>()));
    _backgroundView->addSubview(_recipientSelectionView);
    // Recipients added before the view was loaded are in `_recipients` only; this puts them into
    // the new To-field.
    _setupRecipientSelectionView();
    if (_accessoryView)
        _backgroundView->addSubview(_accessoryView);
    view()->addSubview(_backgroundView);

    WeakRef<LDAbstractComposeController> weak = self<LDAbstractComposeController>();
    SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
    _keyboardShowObservation =
        center.addObserver(SysKeyboardWillShowNotification, nullptr, [weak](const SysNotification& notice) {
            if (auto controller = weak.lock())
                controller->keyboardWillShow(notice);
        });
    _keyboardHideObservation =
        center.addObserver(SysKeyboardWillHideNotification, nullptr, [weak](const SysNotification& notice) {
            if (auto controller = weak.lock())
                controller->keyboardWillHide(notice);
        });
}

// Lets go of the ground and the message plate. The text stays in `_lastMessage`, from which the
// next `loadView` fills a new entry view, and until then the layout returns early because these
// views are null.
void LDAbstractComposeController::viewDidUnload() {
    LDViewController::viewDidUnload();
    _beneathMessageView = nullptr;
    _messageView = nullptr;
    _backgroundView = nullptr;
}

Ref<LDBackgroundView> LDAbstractComposeController::ldBackgroundView() const {
    return _backgroundView;
}

bool LDAbstractComposeController::isShowingFullScreenSearch() const {
    // The To-field area's search results cover a handset's screen.
    return _recipientSelectionView && _recipientSelectionView->isShowingSearchResults() && !SysScreen::isPad();
}

// Without a To-field area this is 0, so the message is kept just the gap away from the top.
double LDAbstractComposeController::toFieldAreaBottom() const {
    return _recipientSelectionView ? _recipientSelectionView->frame().maxY() : 0;
}

// Brings the keyboard's frame from screen points into the root view's coordinates and lays the
// message out for it. Without a frame in the notice, or without a window to convert through, the
// rectangle stays empty and the message is not pushed up.
void LDAbstractComposeController::keyboardWillShow(const SysNotification& notice) {
    DwRect keyboard;
    auto found = notice.userInfo.find(SysKeyboardFrameEndUserInfoKey);
    Ref<SysView> root = isViewLoaded() ? view() : nullptr;
    Ref<SysWindow> window = root ? root->window() : nullptr;
    if (found != notice.userInfo.end() && window)
        if (auto value = found->second.object<SysRectValue>()) {
            const DwRect& screen = value->rectValue();
            DwPoint a = window->windowPointForScreenPoint(screen.origin);
            DwPoint b = window->windowPointForScreenPoint({screen.maxX(), screen.maxY()});
            // In a turned window the two corners can change places, so the rectangle is rebuilt
            // from the smaller coordinates and the absolute differences. Corners at (320, 264) and
            // (0, 480) give an origin of (0, 264) and a size of 320 by 216.
            DwRect inWindow{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            keyboard = root->convertRectFromView(inWindow, nullptr);
        }
    _resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame(interfaceOrientation(), keyboard);
    updateViewVisibility();
    _resetPopoverPosition();
}

// Only visibility and the popover are brought up to date. The message area is not laid out here,
// and the remembered keyboard frame stays in use for later layouts.
void LDAbstractComposeController::keyboardWillHide(const SysNotification&) {
    updateViewVisibility();
    _resetPopoverPosition();
}

void LDAbstractComposeController::layoutSubviewsForOrientation(SysInterfaceOrientation orientation) {
    // Changes other than the keyboard's bring no frame of their own, so the last one is used
    // again.
    _resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame(orientation, _previousKeyboardFrame);
}

void LDAbstractComposeController::_resetEntryViewSize() {
    layoutSubviewsForOrientation(interfaceOrientation());
}

// Places the message plate, the views inside it and the accessory view. It starts from a fixed
// area for the device and orientation, lifts that for a tall keyboard, centres it, and last of all
// keeps it below the To-field area, so that this limit wins over the lift.
void LDAbstractComposeController::_resetEntryViewSizeForInterfaceOrientationWithKeyboardFrame(
    SysInterfaceOrientation orientation, const DwRect& keyboard) {
    const bool tablet = SysScreen::isPad();
    // Search results cover the message on a handset, so it stays where it is until a layout after
    // the search.
    if (isShowingFullScreenSearch() && !tablet)
        return;
    // The frame is kept before the check for views, so a layout after loading can still use it.
    _previousKeyboardFrame = keyboard;
    if (!_beneathMessageView || !_backgroundView)
        return;
    DwRect area, container;
    if (tablet) {
        area = kTabletMessage;
        container = _backgroundView->bounds();
    } else if (isLandscape(orientation)) {
        area = kLandscapeMessage;
        // With a status bar of 20, landscape starts at 70 - 20 = 50. Portrait takes off only half
        // the bar and starts at 88 - 10 = 78.
        area.origin.y -= SysScreen::statusBarHeightForOrientation(orientation);
        container = {0, 0, 480, 320};
    } else {
        area = kPortraitMessage;
        area.origin.y -= SysScreen::statusBarHeightForOrientation(orientation) / 2;
        container = {0, 0, 320, 480};
    }
    // A keyboard of 216 changes nothing. One of 253 lifts the area by 35, so the portrait start of
    // 78 becomes 43.
    if (!tablet && keyboard.size.height > kKeyboardAllowance)
        area.origin.y -= keyboard.size.height - kKeyboardAllowance;
    area.origin.x = container.origin.x + (container.size.width - area.size.width) / 2;
    // The message never rises closer than the gap below the To-field area.
    const double gap = tablet ? 38 : 18;
    // With a To-field area ending at 44, a handset's message starts at 62 or lower, so the 43 of a
    // tall keyboard becomes 62, while a start of 78 stays.
    const double lowest = toFieldAreaBottom() + gap;
    if (area.origin.y <= lowest)
        area.origin.y = lowest;

    // `viewDidLayoutSubviews` compares the ground with this size to tell whether the message has
    // to be placed again.
    _laidOutGroundSize = _backgroundView->bounds().size;
    _beneathMessageView->setFrame(area);
    // In portrait the plate is 286 by 92, which makes the field image 274 by 81, with 6 points
    // free at the left, right and top and 5 below. The entry view has the same width but is 69
    // high, 12 less than the image.
    if (_messageView)
        _messageView->setFrame({6, 6, area.size.width - 12, area.size.height - 11});
    if (_messageEntryView)
        _messageEntryView->setFrame({0, 0, area.size.width - 12, area.size.height - 23});
    if (_accessoryView) {
        const DwRect bounds = _backgroundView->bounds();
        const double accessoryGap = tablet ? 21 : (isLandscape(orientation) ? 4 : 68);
        // The accessory view takes all the ground left below the message and its gap. In portrait,
        // a message at 78 gives 78 + 92 + 68 = 238 for its top, and a ground 480 high leaves it
        // 242.
        const double top = area.origin.y + area.size.height + accessoryGap;
        _accessoryView->setFrame({std::floor(bounds.origin.x + (bounds.size.width - area.size.width) / 2), top,
                                  area.size.width, bounds.size.height - top});
    }
    if (isViewLoaded())
        view()->layer().addFadeTransition(0.3, SysViewAnimationCurve::easeIn);
}

void LDAbstractComposeController::viewDidLayoutSubviews() {
    LDViewController::viewDidLayoutSubviews();
    // A form sheet gets its size as it is presented, after the message area was placed for the size
    // the view had before: the ground follows the view, and the area is placed again in it.
    if (!_backgroundView || !_laidOutGroundSize)
        return;
    _backgroundView->setFrame(view()->bounds().insetBy(_backgroundView->backgroundInsets()));
    // The layout records the new size, so the next pass finds no difference and the two do not
    // keep calling each other.
    if (_backgroundView->bounds().size != *_laidOutGroundSize)
        layoutSubviewsForOrientation(interfaceOrientation());
}

// Brings the screen up to date each time it is about to appear. The ground is fitted first because
// the layout reads its bounds, and the Send button is set after `_newRecipient`, which decides
// whether an empty To-field disables it.
void LDAbstractComposeController::viewWillAppear(bool animated) {
    LDViewController::viewWillAppear(animated);
    auto fitBackground = [this] {
        if (_backgroundView)
            _backgroundView->setFrame(view()->bounds().insetBy(_backgroundView->backgroundInsets()));
    };
    fitBackground();
    // The request is used up here, so the change to a new recipient happens once and not at each
    // appearance.
    if (_needsSetupForNewRecipient) {
        _needsSetupForNewRecipient = false;
        _newRecipient = true;
        updateTitle();
    }
    if (isEditing())
        setEditingAnimated(false, false);
    updateNavigationButtons();
    updateEnablednessOfSendButton();
    layoutSubviewsForOrientation(interfaceOrientation());
    if (_recipientSelectionView)
        _recipientSelectionView->toField()->reflow();
    // The keyboard hides an accessory view, so the caret is not placed by itself when there is one
    // or when one may still come.
    if (!_accessoryView && !_mightHaveAccessoryView) {
        // A view that is not in its window yet cannot take the caret: that waits until it has appeared.
        if (view()->window())
            activateEntry();
        else
            _activateEntryOnAppearance = true;
    }
    fitBackground();
}

// Puts the caret where input is still needed: in the message when recipients have been added, else
// in the To-field. An empty list counts the same as none.
void LDAbstractComposeController::activateEntry() {
    if (_recipients && !_recipients->empty())
        makeContentEntryViewActive();
    else
        makeRecipientEntryViewActive();
}

void LDAbstractComposeController::viewDidAppear(bool animated) {
    LDViewController::viewDidAppear(animated);
    // The flag is cleared as it is read, so a caret put off by `viewWillAppear` is placed once.
    if (std::exchange(_activateEntryOnAppearance, false))
        activateEntry();
    if (_messageEntryView && _messageEntryView->isEditing() && _messageEntryView->isEditable())
        _messageEntryView->setSelectedRange({_messageEntryView->text().size(), 0});
    // Set last: the editing that `activateEntry` starts above does not yet move the caret in
    // `textViewDidBeginEditing`, and the lines before this one put it at the end of the text.
    _visible = true;
}

void LDAbstractComposeController::viewWillDisappear(bool animated) {
    LDViewController::viewWillDisappear(animated);
    if (_messageEntryView)
        _messageEntryView->setSelectedRange({0, 0});
    if (Ref<SysNavigationController> navigation = navigationController())
        SysDelayedPerform::cancelPreviousPerformRequestsWithTarget(navigation.get());
}

void LDAbstractComposeController::viewDidDisappear(bool animated) {
    LDViewController::viewDidDisappear(animated);
    _visible = false;
    _sending = false;
}

// A presented screen follows the screen that presents it. Otherwise it accepts only the
// orientation the status bar already has, so it does not turn.
bool LDAbstractComposeController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const {
    Ref<SysViewController> presenting = presentingViewController();
    Ref<SysViewController> presented = presenting ? presenting->presentedViewController() : nullptr;
    // The screen may be presented itself or as the root of a presented navigation controller.
    if (presented && (presented.get() == this || presented == navigationController()))
        return presenting->shouldAutorotateToInterfaceOrientation(orientation);
    return orientation == SysScreen::statusBarOrientation();
}

// The popover goes first, as its anchor moves with the layout. The To-field area hears of the turn
// before the message is placed for the new orientation, and its contents flow again after that.
// `didRotateFromInterfaceOrientation` makes the matching call that brings the popover back.
void LDAbstractComposeController::willRotateToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                                           double duration) {
    LDViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    hidePopoverAnimated(false);
    if (_recipientSelectionView)
        _recipientSelectionView->willRotateToInterfaceOrientation(orientation, duration);
    layoutSubviewsForOrientation(orientation);
    if (_recipientSelectionView)
        _recipientSelectionView->reflow();
}

void LDAbstractComposeController::didRotateFromInterfaceOrientation(SysInterfaceOrientation from) {
    LDViewController::didRotateFromInterfaceOrientation(from);
    if (_recipientSelectionView)
        _recipientSelectionView->didRotateFromInterfaceOrientation(from);
    showPopoverAnimated(true);
}

void LDAbstractComposeController::reload() {
    updateTitle();
    updateNavigationButtons();
}

void LDAbstractComposeController::cancelButtonClicked() {
    // The delegate is held weakly; once it has gone, the button does nothing.
    if (auto delegate = _composeDelegate.lock())
        delegate->didCancelComposition(self<LDAbstractComposeController>());
}

void LDAbstractComposeController::composeControllerCancelled() {
    auto me = self<LDAbstractComposeController>(); // the dismissal may let go of the screen
    setEditingAnimated(false, false);
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->dismissViewControllerAnimatedCompletion(true, nullptr);
}

void LDAbstractComposeController::dismissViewControllerAnimatedCompletion(bool animated,
                                                                          SysViewControllerCompletion completion) {
    setEditingAnimated(false, false);
    LDViewController::dismissViewControllerAnimatedCompletion(animated, std::move(completion));
}

// Starts editing the message. A view that is missing, already being edited or not editable is left
// alone, so callers need not check first. The area is laid out before the entry view becomes first
// responder.
void LDAbstractComposeController::makeContentEntryViewActive() {
    if (!_messageEntryView || _messageEntryView->isEditing() || !_messageEntryView->isEditable())
        return;
    _resetEntryViewSize();
    _messageEntryView->setEditing(true);
    _messageEntryView->becomeFirstResponder();
}

void LDAbstractComposeController::makeContentEntryViewInactive() {
    if (!_messageEntryView)
        return;
    _messageEntryView->setEditing(false);
    _messageEntryView->resignFirstResponder();
}

void LDAbstractComposeController::makeRecipientEntryViewActive() {
    Ref<LDComposeRecipientView> field = _recipientSelectionView ? _recipientSelectionView->toField() : nullptr;
    // The same conditions as for the message apply, so a To-field already being edited is not
    // started again.
    if (!field || field->isEditing() || !field->isEditable())
        return;
    field->setEditing(true);
    field->becomeFirstResponder();
}

void LDAbstractComposeController::makeRecipientEntryViewInactive() {
    if (_recipientSelectionView && _recipientSelectionView->toField())
        _recipientSelectionView->toField()->setEditing(false);
}

void LDAbstractComposeController::textViewDidBeginEditing(const Ref<SysTextView>& textView) {
    // Text put in by code without `setMessageText` is what an overflowing edit returns to.
    if (textView->text() != _lastMessage) {
        _lastMessage = textView->text();
        _lastSelectedRange = textView->selectedRange();
    }
    // Before the screen has appeared the caret is left alone here, since `viewDidAppear` puts it
    // at the end itself.
    if (_visible)
        textView->setSelectedRange({textView->text().size(), 0});
}

// Limits the message to what fits the plate by undoing an edit that makes it too tall: the last
// accepted text and selection are put back. Any other edit becomes the new accepted state.
void LDAbstractComposeController::textViewDidChange(const Ref<SysTextView>& textView) {
    // The comparison is strict, so on the portrait plate of 92 a content height of 92 is accepted
    // and one of 93 counts as too tall.
    const bool tooTall =
        _beneathMessageView && textView->contentSize().height > _beneathMessageView->frame().size.height;
    // A shorter text is always taken, so that a message that is already too tall can be cut down.
    const bool shorter = textView->text().size() < _lastMessage.size();
    // An edit that keeps the length, such as replacing one letter by another of the same size in
    // bytes, does not count as shorter and is undone while the text is too tall.
    if (tooTall && !shorter) {
        textView->setText(_lastMessage);
        textView->setSelectedRange(_lastSelectedRange);
    } else {
        _lastMessage = textView->text();
        _lastSelectedRange = textView->selectedRange();
    }
    textView->setContentOffset({0, 0});
}

void LDAbstractComposeController::scrollViewDidScroll(const Ref<SysScrollView>& scrollView) {
    // The entry view is held at its top. The check ends the chain if setting the offset reports a
    // scroll in turn.
    if (scrollView->contentOffset().y != 0)
        scrollView->setContentOffset({0, 0});
}

// Recipients.

void LDAbstractComposeController::_setupRecipientSelectionView() {
    Ref<LDComposeRecipientView> field = _recipientSelectionView ? _recipientSelectionView->toField() : nullptr;
    if (!field)
        return;
    // A list does not reach this limit in practice, so the move to the message in
    // `recipientSelectionViewRecipientListChanged` needs a lower one set on the field.
    field->setMaxRecipients(2147483647);
    if (_recipients)
        for (const auto& recipient : *_recipients)
            field->addRecipient(recipient);
}

// Finds whom to send to. Focus is taken from the To-field area first; then its chosen recipients
// are returned or, with none chosen, the typed text turned into one recipient. A result is never
// an empty list: when nobody can be found it is none.
std::optional<std::vector<Ref<LDComposeRecipient>>> LDAbstractComposeController::proposedRecipients() {
    if (!_recipientSelectionView)
        return std::nullopt;
    _recipientSelectionView->reallyResignFirstResponder();
    if (!_recipientSelectionView->recipients().empty())
        return _recipientSelectionView->recipients();
    Ref<LDComposeRecipientView> field = _recipientSelectionView->toField();
    if (field && !field->text().empty())
        if (Ref<LDComposeRecipient> typed = _recipientGenerator()->recipientWithAddress(field->text()))
            return std::vector<Ref<LDComposeRecipient>>{typed};
    return std::nullopt;
}

// Adds to the kept list and, once it exists, to the To-field. Null entries are skipped, and a
// recipient given twice goes into the kept list twice. Before loading, the kept list alone carries
// them until `_setupRecipientSelectionView`.
void LDAbstractComposeController::addRecipients(const std::vector<Ref<LDComposeRecipient>>& recipients) {
    if (!_recipients)
        _recipients.emplace();
    Ref<LDComposeRecipientView> field = _recipientSelectionView ? _recipientSelectionView->toField() : nullptr;
    for (const auto& recipient : recipients) {
        if (!recipient)
            continue;
        _recipients->push_back(recipient);
        if (field)
            field->addRecipient(recipient);
    }
    updateEnablednessOfSendButton();
}

void LDAbstractComposeController::addRecipientPropertyIdentifierAddressMakingContentEntryViewActive(
    const Ref<SysContactPerson>& person, SysContactProperty property, std::int32_t identifier,
    const std::string& address, bool activate) {
    if (address.empty())
        return;
    // A recipient without a contact gets the record ID 0. An empty address has already ended the
    // method above.
    auto recipient =
        make<LDComposeRecipient>(person, person ? person->recordID : 0, property, identifier, std::optional(address));
    if (!_recipients)
        _recipients.emplace();
    _recipients->push_back(recipient);
    if (_recipientSelectionView && _recipientSelectionView->toField())
        _recipientSelectionView->toField()->addRecipient(recipient);
    // A contact picked into an empty field is somebody to send to, as for `addRecipients`.
    updateEnablednessOfSendButton();
    if (activate)
        makeContentEntryViewActive();
}

// Send is disabled only on a new-recipient screen whose To-field area has neither recipients nor
// typed text. A single typed letter is therefore enough to enable it, and the same condition
// removes the placeholder. Without a To-field area the button is enabled.
void LDAbstractComposeController::updateEnablednessOfSendButton() {
    Ref<LDComposeRecipientView> field = _recipientSelectionView ? _recipientSelectionView->toField() : nullptr;
    const bool nobody = _newRecipient && _recipientSelectionView && _recipientSelectionView->recipients().empty() &&
                        !(field && !field->text().empty());
    if (Ref<SysBarButtonItem> send = navigationItem()->rightBarButtonItem())
        send->setEnabled(!nobody);
    if (field && field->textField())
        field->textField()->setPlaceholder(nobody ? LDLocalizedString("EMAIL_OR_NICKNAME") : std::string());
}

// The generator is made on first use and kept. It looks people up by the shared list of properties
// but makes recipients from email and instant message addresses, so a match by name still leads to
// an address.
Ref<LDRecipientGenerator> LDAbstractComposeController::_recipientGenerator() {
    if (!_generator) {
        _generator = make<LDRecipientGenerator>();
        _generator->setSearchContactPropertyTypes(LDContactPropertiesSearched());
        _generator->setGenerateContactPropertyTypes(
            std::vector<SysContactProperty>{SysContactProperty::email, SysContactProperty::instantMessage});
    }
    return _generator;
}

// The contact picker.

DwRect LDAbstractComposeController::popoverAnchor() const {
    if (_recipientSelectionView && _recipientSelectionView->addContactButton())
        return _recipientSelectionView->addContactButton()->frame();
    return {};
}

void LDAbstractComposeController::presentPopover(bool animated) {
    // Without a popover this does nothing, which lets the code for turns call it on a handset as
    // well.
    if (!_composePopoverController || !_recipientSelectionView)
        return;
    _composePopoverController->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
        popoverAnchor(), _recipientSelectionView, SysPopoverArrowDirectionAny, animated);
}

// Opens a new contact picker. The To-field is first told that its entry is finished, before the
// picker takes over the screen or the focus.
void LDAbstractComposeController::showPeoplePickerWithDelegate(const Ref<LDRecipientSelectionView>&) {
    if (_recipientSelectionView && _recipientSelectionView->toField())
        _recipientSelectionView->composeRecipientViewDidFinishEnteringRecipient(_recipientSelectionView->toField());
    // The picker opens the device's contacts itself when it comes on screen.
    _peoplePickerController = make<SysPeoplePickerNavigationController>();
    _peoplePickerController->setPeoplePickerDelegate(
        std::static_pointer_cast<SysPeoplePickerNavigationControllerDelegate>(self<LDAbstractComposeController>()));
    _peoplePickerController->setDisplayedProperties({SysContactProperty::email});
    _peoplePickerController->setPlaysSounds(false);
    _peoplePickerController->setAllowsCancel(true);
    if (SysScreen::isPad()) {
        // The first responder is noted before the popover opens, so that `dismissPeoplePicker` can
        // give the focus back.
        pushFirstResponder();
        if (_composePopoverController)
            _composePopoverController->dismissPopoverAnimated(false);
        _composePopoverController = make<SysPopoverController>(_peoplePickerController);
        _composePopoverController->setDelegate(
            std::static_pointer_cast<SysPopoverControllerDelegate>(self<LDAbstractComposeController>()));
        if (_recipientSelectionView)
            _recipientSelectionView->setPeoplePickerVisible(true);
        presentPopover(true);
    } else {
        _peoplePickerController->setPromptForViewType(
            LDLocalizedString("FRIEND_REQUEST_PEOPLE_PICKER_CHOOSE_CONTACT_PROMPT"), SysPeoplePickerViewType::people);
        if (Ref<SysNavigationController> navigation = navigationController())
            navigation->presentViewControllerAnimatedCompletion(_peoplePickerController, true, nullptr);
        // The style has to be read before the next line changes it; `dismissPeoplePicker` restores
        // this value.
        _savedStatusBarStyle = SysApplication::statusBarStyle();
        SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle::standard, true);
    }
}

// The common end of the picker, whether a contact was chosen, the picker was cancelled or the
// popover was dismissed. On a tablet it closes the popover and returns the focus; on a handset it
// restores the status bar and dismisses what the navigation controller presents, if anything.
void LDAbstractComposeController::dismissPeoplePicker() {
    auto me = self<LDAbstractComposeController>(); // the picker's delegate calls come from the picker
    if (SysScreen::isPad()) {
        if (_composePopoverController)
            _composePopoverController->dismissPopoverAnimated(false);
        _composePopoverController = nullptr;
        if (_recipientSelectionView)
            _recipientSelectionView->setPeoplePickerVisible(false);
        popFirstResponder();
    } else {
        SysApplication::setStatusBarStyleAnimated(_savedStatusBarStyle, true);
        if (Ref<SysNavigationController> navigation = navigationController())
            if (navigation->presentedViewController())
                navigation->dismissViewControllerAnimatedCompletion(true, nullptr);
    }
    _peoplePickerController = nullptr;
}

void LDAbstractComposeController::pushFirstResponder() {
    Ref<SysWindow> window = isViewLoaded() ? view()->window() : nullptr;
    _savedFirstResponder = window ? window->firstResponder() : nullptr;
}

void LDAbstractComposeController::popFirstResponder() {
    // The responder is held weakly, so one destroyed while the picker was open is not brought back
    // and the focus stays as it is.
    Ref<SysResponder> saved = _savedFirstResponder.lock();
    if (!saved)
        return;
    saved->becomeFirstResponder();
    _savedFirstResponder.reset();
}

// Hides are counted so that they can be nested: the first dismisses the popover, and the show that
// brings the count back to 0 presents it again. After two hides, the first show does nothing and
// the second presents. Each show therefore needs one earlier hide.
void LDAbstractComposeController::hidePopoverAnimated(bool animated) {
    if (++_popoverHideCount == 1 && _composePopoverController)
        _composePopoverController->dismissPopoverAnimated(animated);
}

void LDAbstractComposeController::showPopoverAnimated(bool animated) {
    if (--_popoverHideCount == 0)
        presentPopover(animated);
}

// An open popover is presented again at its button after the keyboard has changed, without
// animation. One that is hidden for a turn is left to `showPopoverAnimated`.
void LDAbstractComposeController::_resetPopoverPosition() {
    if (_composePopoverController && !isPopoverHidden())
        presentPopover(false);
}

bool LDAbstractComposeController::peoplePickerNavigationControllerShouldAllowSelectingPerson(
    const Ref<SysPeoplePickerNavigationController>&, const Ref<SysContactPerson>& person) {
    // The local player cannot pick an address of their own.
    return !(person && LDLocalPlayer::localPlayer()->matchesContactRecord(*person));
}

// A person with exactly one email address is added at once and the picker closes. With none or
// several the result is true, and the picker goes on to that person's details.
bool LDAbstractComposeController::peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(
    const Ref<SysPeoplePickerNavigationController>&, const Ref<SysContactPerson>& person) {
    // The choice between the stored value and a temporary yields a copy, and the reference keeps
    // that copy alive to the end of the method. `only` below points into it.
    const std::optional<SysContactMultiValue>& emails =
        person ? person->valuesForProperty(SysContactProperty::email) : std::optional<SysContactMultiValue>();
    if (!emails || emails->count() != 1)
        return true;
    const SysContactValue& only = emails->entries().front();
    addRecipientPropertyIdentifierAddressMakingContentEntryViewActive(person, SysContactProperty::email,
                                                                      only.identifier, only.value, true);
    dismissPeoplePicker();
    return false;
}

// Adds the address that was picked from a person's details, found by its identifier. If the
// person, the property or the entry is missing nobody is added, but the picker closes all the
// same.
bool LDAbstractComposeController::peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
    const Ref<SysPeoplePickerNavigationController>&, const Ref<SysContactPerson>& person, SysContactProperty property,
    std::int32_t identifier) {
    if (person)
        if (const auto& values = person->valuesForProperty(property))
            if (const SysContactValue* value = values->entryWithIdentifier(identifier))
                addRecipientPropertyIdentifierAddressMakingContentEntryViewActive(person, property, identifier,
                                                                                  value->value, true);
    dismissPeoplePicker();
    return false;
}

void LDAbstractComposeController::peoplePickerNavigationControllerDidCancel(
    const Ref<SysPeoplePickerNavigationController>&) {
    dismissPeoplePicker();
}

void LDAbstractComposeController::popoverControllerDidDismissPopover(SysPopoverController&) {
    dismissPeoplePicker();
}

// The To-field area.

void LDAbstractComposeController::recipientSelectionViewRecipientListChanged(const Ref<LDRecipientSelectionView>&) {
    Ref<LDComposeRecipientView> field = _recipientSelectionView ? _recipientSelectionView->toField() : nullptr;
    // A maximum of 0 means no limit. With a maximum of 1, the first recipient chosen already moves
    // the caret on to the message.
    if (field && field->maxRecipients() != 0 &&
        field->recipients().size() >= static_cast<std::size_t>(field->maxRecipients()))
        makeContentEntryViewActive();
    updateTitle();
    updateEnablednessOfSendButton();
}

void LDAbstractComposeController::recipientSelectionViewTextChanged(const Ref<LDRecipientSelectionView>&) {
    updateEnablednessOfSendButton();
}

bool LDAbstractComposeController::recipientSelectionViewIsValidAddress(const Ref<LDRecipientSelectionView>&,
                                                                       const std::string&) {
    // Any typed address is accepted at this point.
    return true;
}

void LDAbstractComposeController::recipientSelectionViewReturnPressed(const Ref<LDRecipientSelectionView>&) {
    makeContentEntryViewActive();
}

Ref<LDComposeRecipient>
LDAbstractComposeController::recipientSelectionViewRecipientForAddress(const Ref<LDRecipientSelectionView>&,
                                                                       const std::string& address) {
    // The three lookups for the To-field area share one generator with `proposedRecipients`, so
    // text typed there resolves the same way when it is sent.
    return _recipientGenerator()->recipientWithAddress(address);
}

Ref<LDComposeRecipient> LDAbstractComposeController::recipientSelectionViewRecipientForRecordPropertyIdentifier(
    const Ref<LDRecipientSelectionView>&, const Ref<SysContactPerson>& person, SysContactProperty property,
    std::int32_t identifier) {
    return _recipientGenerator()->recipientWithRecordPropertyIdentifier(person, property, identifier);
}

std::vector<Ref<LDComposeRecipient>>
LDAbstractComposeController::recipientSelectionViewRecipientsForText(const std::string& text) {
    return _recipientGenerator()->resultsForText(text);
}

// Fits the To-field area to its contents and then moves the message out of its way. The height
// stops at 96: a content of 44 stays 44 and one of 130 becomes 96, which puts a handset's message
// at 96 + 18 = 114 or lower.
void LDAbstractComposeController::recipientSelectionViewContentSizeChanged(const Ref<LDRecipientSelectionView>& area,
                                                                           DwSize size) {
    if (!area)
        return;
    double height = std::min(size.height, 96.0);
    // On a handset, search results take the whole content height of the ground instead. The layout
    // below then returns early, and the message keeps its place under them.
    if (!SysScreen::isPad() && area->isShowingSearchResults())
        height = _backgroundView ? _backgroundView->contentBounds().size.height : 0;
    const DwRect frame = area->frame();
    area->setFrame({frame.origin.x, frame.origin.y, size.width, height});
    _resetEntryViewSize();
}

void LDAbstractComposeController::recipientSelectionViewShowPeoplePickerWithDelegate(
    const Ref<LDRecipientSelectionView>&, const Ref<LDRecipientSelectionView>& pickerDelegate) {
    showPeoplePickerWithDelegate(pickerDelegate);
}

void LDAbstractComposeController::recipientSelectionViewFinishedWithPeoplePicker(const Ref<LDRecipientSelectionView>&) {
    dismissPeoplePicker();
}

} // namespace ludora
