#include "ludora/screens/matchmaker/LDFriendPickerCellContents.h"

#include "ludora/controls/LDInviteButton.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDTouchInterceptView.h"

#include <cmath>

namespace ludora {

namespace {

// The button sends this action to the row, and the same constant registers the row's handler for
// it.
const SysAction<> inviteButtonAction{"inviteButtonPushed"};

/// The label key of line 0 for a status; none for the statuses without one.
const char* labelKeyForStatus(std::int32_t status) {
    // Entry 0 belongs to status 2, so the order must follow the status numbers: status 2 gives
    // keys[0] and status 13 gives keys[11], the last.
    static const char* const keys[] = {
        "INVITED_INVITE_LABEL",   "FAILED_INVITE_LABEL",        "CANCELLED_INVITE_LABEL",
        "DECLINED_INVITE_LABEL",  "INCOMPATIBLE_INVITE_LABEL",  "CONNECTING_INVITE_LABEL",
        "READY_INVITE_LABEL",     "DISCONNECTED_INVITE_LABEL",  "CANT_CONNECT_INVITE_LABEL",
        "NO_ANSWER_INVITE_LABEL", "WAITING_FOR_AUTHENTICATION", "TURN_BASED_MATCHMAKER_READY",
    };
    if (status < 2 || status > 13)
        return nullptr;
    return keys[status - 2];
}

// The status is stored as a plain integer, so the named value is cast for the comparison.
bool is(std::int32_t status, LDInviteStatus value) {
    return status == static_cast<std::int32_t>(value);
}

} // namespace

LDFriendPickerCellContents::LDFriendPickerCellContents(int count)
    : LDPlayerCellContentView(count) {
    // The row paints its own text and checkbox, so a new size needs a new drawing; stretching the
    // old one would distort them.
    setContentMode(SysViewContentMode::redraw);
}

LDFriendPickerCellContents::~LDFriendPickerCellContents() {
    // Neither the button beside the row nor the cover over the window may outlive it: the cover would
    // swallow every touch.
    if (_touchInterceptView)
        _touchInterceptView->removeFromSuperview();
    if (_inviteButton)
        _inviteButton->removeFromSuperview();
}

Ref<LDFriendPickerCellContents> LDFriendPickerCellContents::friendPickerContentView() {
    return makeRow<LDFriendPickerCellContents>();
}

void LDFriendPickerCellContents::setTheme(Ref<LDUITheme> theme) {
    LDPlayerCellContentView::setTheme(theme);
    if (theme) {
        for (std::size_t line : {0u, 2u}) {
            setFontForLine(theme->font(LDThemeFont::boldInfoFont), line);
            setTextColorForLine(theme->color(LDThemeColor::infoTextColor), line);
        }
        setTextColorForLine(theme->color(LDThemeColor::labelColor), 1);
    }
    if (_firstLineOffset.height == 0)
        if (Ref<LDTextElement> line = lineAtIndex(0))
            _firstLineOffset = line->offset();
}

void LDFriendPickerCellContents::updateLines() {
    const Ref<LDPlayer>& shown = player();
    if (!shown) {
        for (std::size_t line = 0; line < 3; line++)
            if (line != 0 || !_showsInviteStatus)
                setTextForLine(std::string(), line);
        return;
    }
    // With the invitation's state shown, line 0 belongs to it.
    if (!_showsInviteStatus) {
        const std::optional<std::string>& status = shown->status();
        // When the local player is underage the friend's status text is withheld, and the row
        // reads as if there were none.
        bool none = LDLocalPlayer::localPlayer()->isUnderage() || !status || status->empty();
        setTextForLine(none ? LDLocalizedString("NO_STATUS") : *status, 0);
    }
    if (showAlias()) {
        if (std::optional<std::string> alias = shown->alias())
            setTextForLine(_ldQuotedString(*alias), 2);
    } else {
        showRankIfAsked();
    }
    setAttributedTextForLine(shown->attributedDisplayName(), 1);
}

void LDFriendPickerCellContents::showRankIfAsked() {
    // Without this check a row that was not asked for a rank would show the text for a missing
    // one.
    if (_shouldShowRank)
        setTextForLine(_rankString ? *_rankString : LDLocalizedString("RANK_NONE"), 2);
}

// Applies a status to all parts of the row that depend on it. The value is stored first, since the
// button's face is chosen from _inviteStatus.
void LDFriendPickerCellContents::setInviteStatus(std::int32_t status) {
    _inviteStatus = status;
    const char* key = labelKeyForStatus(status);
    if (_showsInviteStatus) {
        // A status without a label clears the line and its offset as well, so that the empty line
        // does not push the others out of place.
        setTextForLine(key ? std::optional<std::string>(LDLocalizedString(key)) : std::nullopt, 0);
        if (Ref<LDTextElement> line = lineAtIndex(0))
            line->setOffset(key ? _firstLineOffset : DwSize{});
    }
    setShowingActivityIndicator(is(status, LDInviteStatus::invited) || is(status, LDInviteStatus::connecting));
    if (_showsInviteButton || _showsUninviteButton) {
        // A status change ends a pending confirmation, as the question may no longer apply. Hiding
        // the confirm button also refreshes its face and removes the cover, so no separate update
        // is needed.
        if (_showingConfirmButton)
            setConfirmButtonHidden(true);
        else
            updateInviteButton();
    }
    // The checkbox for the new status is chosen in layoutSubviews.
    setNeedsLayout();
}

// Together with the next method this decides the button's face. Connecting and ready fail both
// tests, so in those states the button is hidden unless it is asking for confirmation.
bool LDFriendPickerCellContents::hasStatusForInviteButton() const {
    return !is(_inviteStatus, LDInviteStatus::invited) && !is(_inviteStatus, LDInviteStatus::connecting) &&
           !is(_inviteStatus, LDInviteStatus::ready) && !is(_inviteStatus, LDInviteStatus::turnBasedReady);
}

bool LDFriendPickerCellContents::hasStatusForUninviteButton() const {
    return is(_inviteStatus, LDInviteStatus::invited) || is(_inviteStatus, LDInviteStatus::turnBasedReady);
}

bool LDFriendPickerCellContents::buttonVisible() const {
    return _inviteButton && !_inviteButton->isHidden();
}

// _showsInviteButton says that the row may offer the button; _showingInviteButton says that its
// present face is the invite one. Both are needed, and the button must also be visible.
bool LDFriendPickerCellContents::showingInviteButton() const {
    return _showsInviteButton && _showingInviteButton && buttonVisible();
}

// True during the confirmation too, since the confirm face is not an invite face.
bool LDFriendPickerCellContents::showingUninviteButton() const {
    return _showsUninviteButton && !_showingInviteButton && buttonVisible();
}

void LDFriendPickerCellContents::setShowingActivityIndicator(bool showing) {
    if (showing == _showingActivityIndicator) {
        if (showing && _activityView)
            _activityView->setHidden(true);
        return;
    }
    _showingActivityIndicator = showing;
    if (showing) {
        _activityView = make<SysActivityIndicatorView>(SysActivityIndicatorViewStyle::white);
        _activityView->setContentMode(SysViewContentMode::scaleAspectFit);
        _activityView->setHidesWhenStopped(false);
        addSubview(_activityView);
        _activityView->startAnimating();
        _activityView->setHidden(true);
    } else if (_activityView) {
        _activityView->removeFromSuperview();
        _activityView->stopAnimating();
        _activityView = nullptr;
    }
}

void LDFriendPickerCellContents::drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool) {
    // Places the spinner once for each time it is hidden; while it is visible, further drawing
    // leaves it alone.
    if (index != 0 || !_showingActivityIndicator || !_activityView || !_activityView->isHidden())
        return;
    Ref<LDTextElement> line = lineAtIndex(0);
    if (!line)
        return;
    DwSize measured = SysStringSizeWithFontForWidth(line->text(), line->font(), rect.size.width,
                                                    static_cast<TyLineBreakMode>(line->lineBreakMode()));
    // The spinner stands 10 points after the text: a line starting at 60 and measuring 80 puts it
    // at 150.
    _activityView->setFrame({rect.origin.x + measured.width + 10, rect.origin.y, 16, 16});
    _activityView->setHidden(false);
}

// One button serves for inviting, uninviting and confirming, so a second call does nothing.
void LDFriendPickerCellContents::createInviteMatchConfirmButton() {
    if (_inviteButton)
        return;
    _inviteButton = make<LDInviteButton>(theme());
    handleAction(inviteButtonAction, std::function<void()>([this] { inviteButtonPushed(); }));
    _inviteButton->addTargetActionForControlEvents(self<SysResponder>(), inviteButtonAction,
                                                   SysControlEventTouchUpInside);
    // A row that has no superview yet gets its button placed later, by didMoveToSuperview.
    if (Ref<SysView> parent = superview())
        parent->addSubview(_inviteButton);
}

void LDFriendPickerCellContents::setShowsInviteButton(bool shows) {
    if (shows == _showsInviteButton)
        return;
    _showsInviteButton = shows;
    if (shows) {
        createInviteMatchConfirmButton();
        // With both flags off nothing uses the button any more. While uninviting is still allowed
        // it has to stay, as the two share it.
        updateInviteButton();
    } else if (!_showsUninviteButton && _inviteButton) {
        _inviteButton->removeFromSuperview();
        _inviteButton = nullptr;
    }
}

void LDFriendPickerCellContents::setShowsUninviteButton(bool shows) {
    if (shows == _showsUninviteButton)
        return;
    _showsUninviteButton = shows;
    if (shows) {
        createInviteMatchConfirmButton();
        updateInviteButton();
    } else if (!_showsInviteButton && _inviteButton) {
        _inviteButton->removeFromSuperview();
        _inviteButton = nullptr;
    }
}

// Chooses the face in order of precedence: a pending confirmation, then invite, then uninvite.
// With none of them the button stays in place but hidden, ready for the next status.
void LDFriendPickerCellContents::updateInviteButtonAnimated(bool animated) {
    std::optional<std::pair<LDInviteButtonStyle, const char*>> face;
    bool inviteTitle = false;
    if (_showingConfirmButton) {
        face.emplace(LDInviteButtonStyle::uninviteNow, "UNINVITE_NOW");
    } else if (_showsInviteButton && hasStatusForInviteButton()) {
        face.emplace(LDInviteButtonStyle::invite, "INVITE_FRIEND");
        inviteTitle = true;
    } else if (_showsUninviteButton && hasStatusForUninviteButton()) {
        face.emplace(LDInviteButtonStyle::invite, "UNINVITE_BUTTON_TITLE");
    }
    // Recorded even when there is no button. inviteButtonPushed reads it to tell an invite press
    // from an uninvite press.
    _showingInviteButton = inviteTitle;
    if (_inviteButton) {
        _inviteButton->setHidden(!face);
        if (face) {
            _inviteButton->setButtonStyle(face->first);
            _inviteButton->titleLabel()->setText(LDLocalizedString(face->second));
            layoutInviteButtonAnimated(animated);
        }
    }
    // Narrows the name so that it does not run under the button: 220 points of text width and a
    // button 70 wide leave 150. The width comes from the button's frame, which is why this follows
    // the layout above.
    if (Ref<LDTextElement> name = lineAtIndex(1)) {
        if (buttonVisible())
            name->setSize(
                {textRectForContentRect(contentRectForBounds(bounds())).size.width - _inviteButton->frame().size.width,
                 0});
        else
            name->setSize({});
    }
    setNeedsDisplay();
}

void LDFriendPickerCellContents::layoutInviteButtonAnimated(bool animated) {
    if (!animated || !_inviteButton) {
        layoutInviteButton();
        return;
    }
    Ref<LDInviteButton> button = _inviteButton;
    // The title is hidden while the button changes its width and returns when the animation
    // completes.
    button->titleLabel()->setHidden(true);
    // The animation holds the row weakly, so it does not prolong the row's life. The button is
    // held strongly, so its title can be shown again even if the row has gone.
    WeakRef<LDFriendPickerCellContents> weak = std::static_pointer_cast<LDFriendPickerCellContents>(self<SysView>());
    SysView::animateWithDurationAnimationsCompletion(
        0.2,
        [weak] {
            if (Ref<LDFriendPickerCellContents> contents = weak.lock())
                contents->layoutInviteButton();
        },
        [button](bool) { button->titleLabel()->setHidden(false); });
}

void LDFriendPickerCellContents::layoutInviteButton() {
    if (!_inviteButton)
        return;
    DwSize size = bounds().size;
    DwSize fitting = _inviteButton->sizeThatFits(size);
    // The right edge stays 10 points inside the row. In a row of 320 by 44 a button 70 wide gets x
    // = 320 - 70 - 10 = 240 and y = 22 - 12 = 10; rounding keeps it on whole points.
    _inviteButton->setFrame(
        {size.width - fitting.width - 10, std::round(size.height / 2 - 12), fitting.width, fitting.height});
}

void LDFriendPickerCellContents::setConfirmButtonHidden(bool hidden) {
    // The two flags have opposite senses, so being unequal means that the button is already as
    // asked. This also prevents a second animation.
    if (_showingConfirmButton != hidden)
        return;
    _showingConfirmButton = !hidden;
    updateInviteButtonAnimated(true);
    setTouchesIntercepted(!hidden);
}

void LDFriendPickerCellContents::setTouchesIntercepted(bool intercepted) {
    if (!intercepted) {
        // The cover is taken away but kept for the next confirmation.
        if (_touchInterceptView)
            _touchInterceptView->removeFromSuperview();
        return;
    }
    if (!_touchInterceptView) {
        _touchInterceptView = make<LDTouchInterceptView>(SysScreen::mainScreenBounds());
        _touchInterceptView->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        _touchInterceptView->setOpaque(false);
        _touchInterceptView->setBackgroundColor(SysColor::clearColor());
    }
    // A row outside a window has nothing to cover, and the cover then stays unattached.
    if (!_touchInterceptView->superview())
        if (Ref<SysWindow> shownIn = window())
            shownIn->addSubview(_touchInterceptView);
    _touchInterceptView->setCellContents(std::static_pointer_cast<LDFriendPickerCellContents>(self<SysView>()));
}

void LDFriendPickerCellContents::inviteButtonPushed() {
    // The confirming press takes the button away inside its own action, and a handler may let the row go.
    Ref<SysView> keepContents = self<SysView>();
    Ref<LDInviteButton> keepButton = _inviteButton;
    if (_showingConfirmButton) {
        // The flag is cleared before the rest, so that the status change below does not try to end
        // the confirmation again. With both button flags off the button is gone, and it returns
        // when a caller sets one of them again.
        _showingConfirmButton = false;
        setTouchesIntercepted(false);
        setShowsInviteButton(false);
        setShowsUninviteButton(false);
        setInviteStatus(LDInviteStatus::cancelled);
        // The handler is copied first, so it stays valid while it runs even if it replaces the
        // row's own handler.
        if (RowHandler handler = _uninviteButtonHandler)
            handler(_index);
    } else if (_showingInviteButton) {
        if (RowHandler handler = _inviteButtonHandler)
            handler(_index);
    } else {
        // The first press on uninvite does no more than ask; the handler waits for the second.
        setConfirmButtonHidden(false);
    }
}

// Centres the checkbox vertically: an icon 24 high in content 44 high starts at floor(20 / 2) =
// 10, plus the top inset. Without an icon the width is 0 and the height is that of the content.
DwRect LDFriendPickerCellContents::selectionIconRectForContentRect(const DwRect& content) const {
    DwSize icon = _selectionIcon ? _selectionIcon->size() : DwSize{};
    const DwEdgeInsets& insets = imageInsets();
    double height = icon.height == 0 ? content.size.height : icon.height;
    return {content.origin.x + insets.left,
            std::floor((content.size.height - height) / 2 + content.origin.y) + insets.top, icon.width, height};
}

DwRect LDFriendPickerCellContents::imageRectForContentRect(const DwRect& content) const {
    DwSize own = image() ? image()->size() : DwSize{};
    DwSize photo = imageSize();
    // A size that is practically zero means none was set, so the image's own measure is used,
    // separately for width and height.
    if (photo.width < 0.1)
        photo.width = own.width;
    if (photo.height < 0.1)
        photo.height = own.height;
    const DwEdgeInsets& insets = imageInsets();
    double x = content.origin.x + insets.left;
    // The photo moves right by the checkbox and its two insets. With insets of 10 and an icon 24
    // wide, x goes from 10 to 54.
    if (_showsSelectionIcon && _selectionIcon)
        x += _selectionIcon->size().width + insets.left + insets.right;
    double height = photo.height == 0 ? content.size.height : photo.height;
    return {x, std::floor((content.size.height - height) / 2 + content.origin.y) + insets.top, photo.width, height};
}

DwRect LDFriendPickerCellContents::textRectForContentRect(const DwRect& content) const {
    const DwEdgeInsets& photoInsets = imageInsets();
    const DwEdgeInsets& text = textInsets();
    // The offset has to agree with imageRectForContentRect. With photo insets of 10, a left text
    // inset of 5 and a photo 32 wide the text starts at 57; a checkbox 24 wide adds 44 and makes
    // it 101.
    double offset = photoInsets.left + photoInsets.right + text.left;
    if (image())
        offset += imageSize().width == 0 ? image()->size().width : imageSize().width;
    if (_showsSelectionIcon && _selectionIcon)
        offset += _selectionIcon->size().width + photoInsets.left + photoInsets.right;
    return {content.origin.x + offset, content.origin.y + text.top, content.size.width - (offset + text.right),
            content.size.height - (text.top + text.bottom)};
}

void LDFriendPickerCellContents::layoutSubviews() {
    LDPlayerCellContentView::layoutSubviews();
    // New bounds move the button and change the room for the name, so both are worked out again,
    // without animation.
    if (buttonVisible()) {
        updateInviteButtonAnimated(false);
        layoutInviteButton();
    }
    if (_showsSelectionIcon) {
        // Statuses other than selected and none leave this null, which removes the checkbox and
        // lets photo and text move left.
        Ref<SysImage> box;
        if (Ref<LDUITheme> look = theme()) {
            if (is(_inviteStatus, LDInviteStatus::selected))
                box = look->image(LDThemeImage::friendPickerSelectedCheckbox);
            else if (is(_inviteStatus, LDInviteStatus::none))
                box = look->image(LDThemeImage::friendPickerUnselectedCheckbox);
        }
        if (box != _selectionIcon)
            _selectionIcon = std::move(box);
    }
}

void LDFriendPickerCellContents::drawRect(const DwRect& rect) {
    LDPlayerCellContentView::drawRect(rect);
    if (_showsSelectionIcon && _selectionIcon)
        _selectionIcon->drawInRect(selectionIconRectForContentRect(contentRectForBounds(bounds())));
}

// The row answers for everything inside it, so its subviews do not receive touches themselves. The
// exception is the button, which is returned although it is not a subview.
Ref<SysView> LDFriendPickerCellContents::hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event) {
    Ref<SysView> hit = LDPlayerCellContentView::hitTestWithEvent(point, event);
    if (!hit || !buttonVisible())
        return hit ? self<SysView>() : nullptr;
    Ref<SysView> buttonSuperview = _inviteButton->superview();
    // The button's frame is in its superview's coordinates and the point in the row's, so it is
    // converted before the two are compared.
    DwRect frame =
        buttonSuperview ? convertRectFromView(_inviteButton->frame(), buttonSuperview) : _inviteButton->frame();
    double inset = _inviteButton->mostlyInsideInset();
    // The negative inset enlarges the target: with an inset of 8, a button of 70 by 24 accepts
    // touches in 86 by 40, as far as the row itself is hit.
    if (frame.insetBy(-inset, -inset).contains(point))
        return _inviteButton;
    return self<SysView>();
}

// The button and the cover are not subviews, so they would stay on the screen after the row had
// left. The button object is kept for a later superview.
void LDFriendPickerCellContents::removeFromSuperview() {
    setTouchesIntercepted(false);
    if (_inviteButton)
        _inviteButton->removeFromSuperview();
    LDPlayerCellContentView::removeFromSuperview();
}

void LDFriendPickerCellContents::didMoveToSuperview() {
    LDPlayerCellContentView::didMoveToSuperview();
    Ref<SysView> parent = superview();
    // Also called when the row leaves its superview; the parent is then null and nothing is added.
    if (_inviteButton && parent && _inviteButton->superview() != parent)
        parent->addSubview(_inviteButton);
}

void LDFriendPickerCellContents::prepareForReuse() {
    LDPlayerCellContentView::prepareForReuse();
    // Goes through the setter so that a label, spinner or pending confirmation from the last
    // player is cleared as well. The two button flags are left as they were.
    setInviteStatus(LDInviteStatus::none);
}

unsigned LDFriendPickerCellContents::accessibilityTraits() const {
    unsigned traits = LDPlayerCellContentView::accessibilityTraits();
    // The checkbox is painted and not a view, so its role and state have to be reported through
    // the row.
    if (_showsSelectionIcon) {
        traits |= SysAccessibilityTraitButton;
        if (is(_inviteStatus, LDInviteStatus::selected))
            traits |= SysAccessibilityTraitSelected;
    }
    return traits;
}

} // namespace ludora
