/*
 * Creates, swaps and removes the elements of one panel, while layout() gives them their places.
 * The constructor only stores its arguments; didConstruct turns them into views and runs the first
 * layout. From then on a change edits the view tree and sets a flag through changed(), and the new
 * places come with the next layoutIfNeeded. An element that is absent is a null reference, so the
 * title, message and icon getters answer none without making anything, whereas table() and
 * showActivityIndicator() do make their views.
 */
#include "ludora/screens/peerpicker/LDContentView.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/screens/peerpicker/LDAlertView.h"
#include "ludora/screens/peerpicker/LDPeerPickerTableViewCell.h"
#include "ludora/screens/peerpicker/LDPeerPickerText.h"

#include <cmath>

namespace ludora {

namespace {

Ref<SysImage> bundleImage(std::string_view name) {
    return SysImageNamed(name, LDLudoraBundle());
}

// A null picture passes through as null, so a caller can chain this onto bundleImage without a
// check and simply gets an element without that background.
Ref<SysImage> stretched(const Ref<SysImage>& image, int leftCap, int topCap) {
    return image ? image->stretchableImageWithLeftCapWidthTopCapHeight(leftCap, topCap) : nullptr;
}

} // namespace

LDContentView::LDContentView(std::optional<std::string> title, std::optional<std::string> message, Ref<SysImage> icon,
                             std::optional<std::string> cancelButtonTitle, std::optional<std::string> otherButtonTitle)
    : _initialTitle(std::move(title))
    , _initialMessage(std::move(message))
    , _initialCancel(std::move(cancelButtonTitle))
    , _initialOther(std::move(otherButtonTitle))
    , _initialIcon(std::move(icon)) {}

// Goes through the same setters as later changes, so an argument that is none leaves its element
// unmade. The button helpers mark the panel as changed even without a title, so the closing
// layoutIfNeeded lays out an entirely empty panel too and gives it the preferred size.
void LDContentView::didConstruct() {
    SysView::didConstruct();
    setOpaque(false);
    _panelNeedsLayout = false;
    setTitle(std::move(_initialTitle));
    setMessage(std::move(_initialMessage));
    setIcon(std::move(_initialIcon));
    _createCancelButtonWithTitle(_initialCancel);
    _createOtherButtonWithTitle(_initialOther);
    _initialCancel.reset();
    _initialOther.reset();
    layoutIfNeeded();
}

// The 40 is twice the side margin of 20 that layout() uses. The two must change together, or text
// measured with this width will wrap differently from the text shown.
double LDContentView::maxTextWidth() {
    return LDAlertView::preferredContentViewSize().width - 40;
}

// The title is smaller once the panel has a table. As the table can be made after the title,
// layout() asks for this font on each pass instead of keeping an earlier answer.
Ref<SysFont> LDContentView::titleFont() const {
    return SysFont::boldSystemFontOfSize(_table ? 14 : 17);
}

Ref<SysFont> LDContentView::messageFont() const {
    return SysFont::systemFontOfSize(17);
}

// Rebuilds the whole row even when the types are unchanged, so references to the earlier buttons,
// and actions attached to those, do not carry over to the new ones.
void LDContentView::setConnectionButtonTypes(const std::vector<int>& types) {
    for (const Ref<SysButton>& button : _connectionButtons)
        button->removeFromSuperview();
    _connectionButtons.clear();
    for (int type : types) {
        // A 0 ends the list early: {1, 0, 2} gives one button, for type 1.
        if (type == 0)
            break;
        Ref<SysButton> button = _createConnectionButtonWithType(type);
        button->setOpaque(false);
        addSubview(button);
        _connectionButtons.push_back(button);
    }
    changed();
}

std::optional<std::string> LDContentView::title() const {
    return _titleLabel ? _titleLabel->text() : std::nullopt;
}

void LDContentView::setTitle(std::optional<std::string> title) {
    // The second half of the test covers a label that exists but has no text: title() is none then
    // too, yet the label must still be removed. With neither a title nor a label this returns, so
    // the removal below never meets a null label.
    if (title == this->title() && (title || !_titleLabel))
        return;
    if (!title) {
        _titleLabel->removeFromSuperview();
        // The line limit lives in the label and goes with it: a title set later starts again with
        // no limit.
        _titleLabel = nullptr;
    } else {
        _createTitleLabelIfNeeded();
        _titleLabel->setText(std::move(title));
    }
    changed();
}

std::optional<std::string> LDContentView::message() const {
    return _messageLabel ? _messageLabel->text() : std::nullopt;
}

void LDContentView::setMessage(std::optional<std::string> message) {
    // Same rule as for the title: equal texts change nothing, but none still removes a label that
    // has no text.
    if (message == this->message() && (message || !_messageLabel))
        return;
    if (!message) {
        _messageLabel->removeFromSuperview();
        _messageLabel = nullptr;
    } else {
        _createMessageLabelIfNeeded();
        _messageLabel->setText(std::move(message));
    }
    changed();
}

Ref<SysImage> LDContentView::icon() const {
    return _iconView ? _iconView->image() : nullptr;
}

void LDContentView::setIcon(Ref<SysImage> icon) {
    // Compares references, not pixels. None while there is no icon view also ends here, so the
    // removal below has a view to work on.
    if (icon == this->icon())
        return;
    if (!icon) {
        _iconView->removeFromSuperview();
        _iconView = nullptr;
    } else if (!_iconView) {
        _iconView = make<SysImageView>(icon);
        _iconView->setOpaque(false);
        addSubview(_iconView);
    } else {
        _iconView->setImage(icon);
        DwRect f = _iconView->frame();
        // layout() takes the icon's size from this frame, so a new picture of another size has to
        // resize it here. The origin is provisional, since the layout sets it again.
        _iconView->setFrame({f.origin.x, f.origin.y, icon->size().width, icon->size().height});
    }
    changed();
}

int LDContentView::numberOfTitleLines() const {
    return _titleLabel ? _titleLabel->numberOfLines() : 0;
}

void LDContentView::setNumberOfTitleLines(int lines) {
    if (!_titleLabel)
        return;
    _titleLabel->setNumberOfLines(lines);
    changed();
}

int LDContentView::numberOfMessageLines() const {
    return _messageLabel ? _messageLabel->numberOfLines() : 0;
}

void LDContentView::setNumberOfMessageLines(int lines) {
    if (!_messageLabel)
        return;
    _messageLabel->setNumberOfLines(lines);
    changed();
}

// Shared by title and message. Zero lines means no limit, so a text wraps as far as it needs until
// a caller sets a limit. The label starts with an empty frame; layout() measures and places it.
Ref<SysLabel> LDContentView::makeTextLabel(const Ref<SysFont>& font) {
    auto label = make<SysLabel>(DwRect{});
    label->setOpaque(false);
    label->setTextColor(SysColor::whiteColor());
    label->setTextAlignment(SysTextAlignment::center);
    label->setNumberOfLines(0);
    label->setContentMode(SysViewContentMode::redraw);
    label->setLineBreakMode(TyLineBreakMode::truncateTail);
    label->setShadowColor(SysColor::blackColor());
    label->setBackgroundColor(SysColor::clearColor());
    if (font)
        label->setFont(font);
    addSubview(label);
    return label;
}

void LDContentView::_createTitleLabelIfNeeded() {
    // Its font is the layout's to set: it depends on whether there is a table.
    if (!_titleLabel)
        _titleLabel = makeTextLabel(nullptr);
}

void LDContentView::_createMessageLabelIfNeeded() {
    if (!_messageLabel)
        _messageLabel = makeTextLabel(messageFont());
}

// Even a call with false makes the indicator if there is none. A stopped indicator takes no room,
// because layout() counts it only while it animates, and so starting or stopping it calls for a
// new layout.
void LDContentView::showActivityIndicator(bool show) {
    if (!_activityIndicator) {
        _activityIndicator = make<SysActivityIndicatorView>(SysActivityIndicatorViewStyle::white);
        addSubview(_activityIndicator);
        _activityIndicator->setOpaque(false);
    }
    // Repeating the current state leaves the panel unmarked and spares a layout.
    if (_activityIndicator->isAnimating() == show)
        return;
    if (show)
        _activityIndicator->startAnimating();
    else
        _activityIndicator->stopAnimating();
    _activityIndicator->setOpaque(false);
    changed();
}

// Asking for the table changes the panel: from then on the title font is smaller and layout()
// places neither icon nor message. Nothing here removes the table again, so use hasTable() merely
// to find out whether there is one. The views nest as well, clip, table.
Ref<SysTableView> LDContentView::table() {
    if (_table)
        return _table;
    Ref<SysImage> well = bundleImage("list_bg");
    // Puts the stretching column near the middle so that both ends of the frame keep their shape:
    // a picture 40 points wide gets a left cap of 19.
    int leftCap = well ? int(well->size().width * 0.5 - 1) : 0;
    _tableWellView = make<SysImageView>(DwRect{});
    _tableWellView->setImage(stretched(well, leftCap, 9));
    _tableWellView->setBackgroundColor(SysColor::clearColor());
    _tableWellView->setOpaque(false);
    // The table lies inside this image view, so touches have to be let through it to reach the
    // rows.
    _tableWellView->setUserInteractionEnabled(true);

    auto clip = make<SysView>(DwRect{});
    clip->setClipsToBounds(true);
    // layout() finds the clipping view by this tag, as no member refers to it.
    clip->setTag(tableClipTag);
    clip->setOpaque(false);
    _tableWellView->addSubview(clip);

    _table = make<SysTableView>(DwRect{}, SysTableViewStyle::plain);
    // Each row includes the height of a separator on top of its 40 points; the table's own
    // separators are turned off below.
    _table->setRowHeight(LDPeerPickerTableViewCell::separatorHeight() + 40);
    _table->setBackgroundColor(SysColor::clearColor());
    _table->setOpaque(false);
    _table->setSeparatorStyle(SysTableViewSeparatorStyle::none);
    clip->addSubview(_table);

    addSubview(_tableWellView);
    changed();
    return _table;
}

// The cancel button has the default look, the other one the plain look. An existing button is kept
// as it is, title included.
void LDContentView::_createCancelButtonWithTitle(const std::optional<std::string>& title) {
    if (_cancelButton)
        return;
    if (title) {
        _cancelButton = _createButton(true);
        _cancelButton->setOpaque(false);
        _cancelButton->setTitleForState(title, SysControlStateNormal);
        addSubview(_cancelButton);
    }
    changed();
}

void LDContentView::_createOtherButtonWithTitle(const std::optional<std::string>& title) {
    if (_otherButton)
        return;
    if (title) {
        _otherButton = _createButton(false);
        _otherButton->setOpaque(false);
        _otherButton->setTitleForState(title, SysControlStateNormal);
        addSubview(_otherButton);
    }
    changed();
}

// The height comes from the normal picture and is 0 without one; the width stays 0 until layout()
// sets it. layout() reads that height to reserve the button row.
Ref<SysButton> LDContentView::_createButton(bool isDefault) {
    auto button = SysButton::buttonWithType(SysButtonType::custom);
    button->setTitleColorForState(SysColor::whiteColor(), SysControlStateNormal);
    button->titleLabel()->setShadowOffset({0, -1});
    button->setReversesTitleShadowWhenHighlighted(true);
    button->setTitleShadowColorForState(SysColor::blackColor(), SysControlStateNormal);
    button->titleLabel()->setFont(SysFont::boldSystemFontOfSize(18));
    Ref<SysImage> normal = bundleImage(isDefault ? "defaultbutton" : "button");
    button->setBackgroundImageForState(stretched(normal, 5, 0), SysControlStateNormal);
    button->setBackgroundImageForState(stretched(bundleImage("button_pressed"), 5, 0), SysControlStateHighlighted);
    button->setFrame({0, 0, 0, normal ? normal->size().height : 0});
    // With a flexible top margin the button keeps its distance from the bottom edge when the
    // panel's height changes.
    button->setAutoresizingMask(SysViewAutoresizingFlexibleTopMargin);
    return button;
}

// The tag holds the type, so a handler can tell which button was pressed. Icon and caption are
// subviews laid over the background, placed once here because the button keeps its size
// afterwards. A type other than the two known ones gives a button with neither icon nor caption.
Ref<SysButton> LDContentView::_createConnectionButtonWithType(int type) {
    auto button = SysButton::buttonWithType(SysButtonType::custom);
    button->setTag(type);
    Ref<SysImage> normal = bundleImage("network_button");
    button->setBackgroundImageForState(stretched(normal, 7, 0), SysControlStateNormal);
    button->setBackgroundImageForState(stretched(bundleImage("network_button_pressed"), 7, 0),
                                       SysControlStateHighlighted);
    // The frame must be set before the content rectangle is taken below, since that is derived
    // from the bounds. The layout later spaces the row by this width.
    button->setFrame({0, 0, 107, normal ? normal->size().height : 0});

    Ref<SysImage> icon;
    std::optional<std::string> caption;
    if (type == LDConnectionButtonTypeOnline) {
        icon = bundleImage("net");
        caption = LDPeerPickerText("Online");
    } else if (type == LDConnectionButtonTypeNearby) {
        icon = bundleImage("device");
        caption = LDPeerPickerText("Nearby");
    }
    DwRect content = button->contentRectForBounds(button->bounds());
    if (icon) {
        auto iconView = make<SysImageView>(icon);
        DwSize size = icon->size();
        // Rounded to a whole point so that the icon is not drawn between pixels: 107 points of
        // content and an icon 40 wide give 33.5, placed at 34.
        iconView->setFrame({std::round((content.width() - size.width) / 2), 22, size.width, size.height});
        button->addSubview(iconView);
    }
    auto label = make<SysLabel>(DwRect{});
    label->setBackgroundColor(SysColor::clearColor());
    label->setText(caption);
    label->setFont(SysFont::boldSystemFontOfSize(11));
    label->setTextColor(SysColor::whiteColor());
    label->setShadowColor(SysColor::blackColor());
    label->setShadowOffset({0, -1});
    // Text and font must be set before this, as the measured size depends on both.
    DwRect text = label->textRectForBoundsLimitedToNumberOfLines(content, label->numberOfLines());
    double w = text.width(), h = text.height();
    // Leaves 10 points under the caption: in content 100 high, a text 14 high starts at 76 and
    // ends at 90.
    label->setFrame({std::round((content.width() - w) / 2), content.height() - (h + 10), w, h});
    button->addSubview(label);
    // Tests and assistive technology know the button by its caption.
    button->setAccessibilityLabel(caption.value_or(""));
    return button;
}

} // namespace ludora
