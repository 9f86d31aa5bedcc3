/*
 * Keeps a button's title, colours and pictures in a map by state and shows them through three
 * subviews: background, image and label. Setters write the map and ask for a new layout; a state
 * change does the same without touching the map. The layout pass then reads the content for the
 * state of that moment, hands it to the subviews and places them. The measuring methods ask the
 * label for its size, so its text has to be the current title before any rectangle is worked out.
 * Only the rounded-rectangle type draws a body of its own.
 */
#include "ludora/host/ui/SysButton.h"

#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

/// The picture with black laid over where it paints, as a pressed picture looks.
Ref<SysImage> darkened(const Ref<SysImage>& image) {
    // Answers null for no picture, and the picture unchanged when no bitmap can be made, so a
    // press never loses the image.
    if (!image)
        return nullptr;
    DwSize size = image->size();
    Ref<DwContext> context = DwContext::createBitmap(size, image->scale());
    if (!context)
        return image;
    image->drawInRectInContext(*context, {0, 0, size.width, size.height});
    // Source-atop paints only where the picture already has coverage, so clear corners stay clear.
    // Black at 0.4 leaves 60% of each colour: an opaque channel of 200 becomes 120.
    context->setCompositeOperation(DwCompositeOperation::sourceAtop);
    context->setFillColor(DwColor::black().withAlpha(0.4));
    context->fillRect({0, 0, size.width, size.height});
    // The resizing mode and cap insets are carried over, so that a stretchable picture stretches
    // the same way while pressed.
    return make<SysImage>(context->makeImage(), SysImageOrientation::up, image->resizingMode(), image->capInsets());
}

Ref<SysColor> roundedRectTitleColor() {
    return SysColor::colorWithRGBA(0.2, 0.31, 0.52, 1);
}

} // namespace

SysButton::SysButton()
    : SysButton(DwRect{}) {}

SysButton::SysButton(const DwRect& frame)
    : SysControl(frame) {
    setOpaque(false);
}

// The subviews are null until this has run. They are added from back to front: the background
// first, then the image, then the title on top.
void SysButton::didConstruct() {
    SysControl::didConstruct();
    _backgroundView = make<SysImageView>();
    _imageView = make<SysImageView>();
    _titleLabel = make<SysLabel>();
    _titleLabel->setFont(SysFont::boldSystemFontOfSize(15));
    _titleLabel->setShadowOffset({0, 0});
    _titleLabel->setLineBreakMode(TyLineBreakMode::truncateMiddle);
    _titleLabel->setTextAlignment(SysTextAlignment::center);
    addSubview(_backgroundView);
    addSubview(_imageView);
    addSubview(_titleLabel);
}

Ref<SysButton> SysButton::buttonWithType(SysButtonType type) {
    auto button = make<SysButton>();
    // Set after construction, so buttonType() still answers custom while didConstruct runs.
    button->_type = type;
    if (type == SysButtonType::roundedRect) {
        button->setTitleColorForState(roundedRectTitleColor(), SysControlStateNormal);
        // The body turns blue while highlighted, and the blue normal title would be hard to read
        // on it.
        button->setTitleColorForState(SysColor::whiteColor(), SysControlStateHighlighted);
    }
    return button;
}

// Finds one field for a state, then for the normal state, then gives an empty value. The state is
// matched as a whole mask: highlighted and disabled together find only an entry made for that very
// pair, not one made for either alone. A field counts as set when it tests true, so an empty
// string is a title of its own. With "Play" for normal and "" for highlighted, the pressed button
// shows no title; with nullopt for highlighted it shows "Play".
template <class T> T SysButton::lookUp(T Content::*field, unsigned state) const {
    if (auto found = _content.find(state); found != _content.end() && found->second.*field)
        return found->second.*field;
    if (auto normal = _content.find(SysControlStateNormal); normal != _content.end())
        return normal->second.*field;
    return T{};
}

// Both are needed: layout hands the new content to the subviews, and display repaints what the
// button draws itself.
void SysButton::contentChanged() {
    setNeedsLayout();
    setNeedsDisplay();
}

void SysButton::setTitleForState(std::optional<std::string> title, unsigned state) {
    _content[state].title = std::move(title);
    _titleLabel->setText(currentTitle()); // so that it measures the title shown
    contentChanged();
}

std::optional<std::string> SysButton::titleForState(unsigned state) const {
    return lookUp(&Content::title, state);
}

void SysButton::setTitleColorForState(Ref<SysColor> color, unsigned state) {
    _content[state].titleColor = std::move(color);
    contentChanged();
}

// Never null: white stands in when neither the state nor the normal state has a colour. The shadow
// colour has no such default and may be null.
Ref<SysColor> SysButton::titleColorForState(unsigned state) const {
    if (Ref<SysColor> color = lookUp(&Content::titleColor, state))
        return color;
    return SysColor::whiteColor();
}

void SysButton::setTitleShadowColorForState(Ref<SysColor> color, unsigned state) {
    _content[state].shadowColor = std::move(color);
    contentChanged();
}

Ref<SysColor> SysButton::titleShadowColorForState(unsigned state) const {
    return lookUp(&Content::shadowColor, state);
}

void SysButton::setImageForState(Ref<SysImage> image, unsigned state) {
    _content[state].image = std::move(image);
    contentChanged();
}

Ref<SysImage> SysButton::imageForState(unsigned state) const {
    return lookUp(&Content::image, state);
}

void SysButton::setBackgroundImageForState(Ref<SysImage> image, unsigned state) {
    _content[state].background = std::move(image);
    contentChanged();
}

Ref<SysImage> SysButton::backgroundImageForState(unsigned state) const {
    return lookUp(&Content::background, state);
}

void SysButton::setReversesTitleShadowWhenHighlighted(bool reverses) {
    _reversesShadow = reverses;
    setNeedsLayout();
}

void SysButton::setAdjustsImageWhenHighlighted(bool adjusts) {
    _adjustsWhenHighlighted = adjusts;
    setNeedsLayout();
}

void SysButton::setAdjustsImageWhenDisabled(bool adjusts) {
    _adjustsWhenDisabled = adjusts;
    setNeedsLayout();
}

void SysButton::setContentEdgeInsets(const DwEdgeInsets& insets) {
    _contentInsets = insets;
    setNeedsLayout();
}

void SysButton::setTitleEdgeInsets(const DwEdgeInsets& insets) {
    _titleInsets = insets;
    setNeedsLayout();
}

void SysButton::setImageEdgeInsets(const DwEdgeInsets& insets) {
    _imageInsets = insets;
    setNeedsLayout();
}

void SysButton::stateDidChange() {
    SysControl::stateDidChange();
    // The label is null before didConstruct has made it. Its text is renewed here, ahead of
    // layout, so that a size asked for in between is measured from the new state's title.
    if (_titleLabel)
        _titleLabel->setText(currentTitle());
    setNeedsLayout();
}

// Looks for the state's own picture without the fallback, so that it can tell the two cases apart.
// In the normal state a picture that is set counts as the state's own and the flag stays
// untouched. The flag is written only on a real fallback, and the pointer may be null.
Ref<SysImage> SysButton::_backgroundForStateUsesBackgroundForNormalState(unsigned state,
                                                                         bool* usesBackgroundForNormalState) {
    if (auto found = _content.find(state); found != _content.end() && found->second.background)
        return found->second.background;
    Ref<SysImage> normal = backgroundImageForState(SysControlStateNormal);
    if (normal && usesBackgroundForNormalState)
        *usesBackgroundForNormalState = true;
    return normal;
}

// Placement

DwSize SysButton::titleSize() const {
    // An absent and an empty title both measure as zero, which the placement code takes to mean no
    // title.
    std::optional<std::string> title = currentTitle();
    if (!title || title->empty())
        return {};
    return _titleLabel->sizeThatFits({0, 0});
}

DwSize SysButton::imageSize() const {
    Ref<SysImage> image = currentImage();
    return image ? image->size() : DwSize{};
}

// Centring rounds the offset to a whole number: a group 45 wide in an area 100 wide starts 28 in,
// from 27.5. A group wider than its area sticks out on both sides: 120 in 100 starts at -10.
double SysButton::groupX(const DwRect& area, double width) const {
    switch (contentHorizontalAlignment()) {
    case SysControlContentHorizontalAlignment::left:
    case SysControlContentHorizontalAlignment::fill:
        return area.minX();
    case SysControlContentHorizontalAlignment::right:
        return area.maxX() - width;
    case SysControlContentHorizontalAlignment::center:
        break;
    }
    return area.minX() + std::round((area.width() - width) / 2);
}

// Vertical counterpart of groupX, used for the image and the title separately, so each is aligned
// by its own height.
double SysButton::placeY(const DwRect& area, double height) const {
    switch (contentVerticalAlignment()) {
    case SysControlContentVerticalAlignment::top:
    case SysControlContentVerticalAlignment::fill:
        return area.minY();
    case SysControlContentVerticalAlignment::bottom:
        return area.maxY() - height;
    case SysControlContentVerticalAlignment::center:
        break;
    }
    return area.minY() + std::round((area.height() - height) / 2);
}

DwRect SysButton::backgroundRectForBounds(const DwRect& bounds) const {
    return bounds;
}

DwRect SysButton::contentRectForBounds(const DwRect& bounds) const {
    return bounds.insetBy(_contentInsets);
}

// Places the image at the start of the group. The title's share is worked out just as in
// titleRectForContentRect, and the two must agree or the parts would overlap or drift apart. In an
// area 100 wide at x 0, a 30 wide image and a 40 wide title make a group of 70: the image starts
// at 15 and the title at 45.
DwRect SysButton::imageRectForContentRect(const DwRect& contentRect) const {
    DwRect area = contentRect.insetBy(_imageInsets);
    DwSize image = imageSize();
    if (image.width <= 0)
        return {area.minX(), area.midY(), 0, 0};
    // The title gets at most what the image leaves: beside a 30 wide image in 100, a 90 wide title
    // counts as 70. The lower bound of zero covers an image wider than the area.
    double title = std::min(titleSize().width, std::max(0.0, area.width() - image.width));
    bool fill = contentVerticalAlignment() == SysControlContentVerticalAlignment::fill;
    double height = fill ? area.height() : image.height;
    return {groupX(area, image.width + title), placeY(area, height), image.width, height};
}

// Places the title right after the image, within the title's own insets. Since the image uses
// other insets, unequal ones shift one part without moving the other.
DwRect SysButton::titleRectForContentRect(const DwRect& contentRect) const {
    DwRect area = contentRect.insetBy(_titleInsets);
    DwSize title = titleSize();
    double image = imageSize().width;
    double available = std::max(0.0, area.width() - image);
    double width = contentHorizontalAlignment() == SysControlContentHorizontalAlignment::fill
                       ? available
                       : std::min(title.width, available);
    double height = contentVerticalAlignment() == SysControlContentVerticalAlignment::fill
                        ? area.height()
                        : std::min(title.height, std::max(0.0, area.height()));
    // Without a title the width is zero even under fill alignment, which would otherwise have
    // given it all the space beside the image.
    if (title.width <= 0)
        width = 0;
    return {groupX(area, image + width) + image, placeY(area, height), width, height};
}

// Ignores the proposed size. A 20 by 20 image, a 60 by 18 title and content insets of 10 at the
// sides and 5 above and below give 100 by 30; a 120 by 28 background then raises that to 120 by
// 30.
DwSize SysButton::sizeThatFits(DwSize) const {
    DwSize title = titleSize(), image = imageSize();
    double width = image.width + title.width + _contentInsets.left + _contentInsets.right;
    double height = std::max(image.height, title.height) + _contentInsets.top + _contentInsets.bottom;
    // Side insets of a part that is not there are left out, so an image-only button does not grow
    // by its title insets.
    if (title.width > 0)
        width += _titleInsets.left + _titleInsets.right;
    if (image.width > 0)
        width += _imageInsets.left + _imageInsets.right;
    if (Ref<SysImage> background = currentBackgroundImage()) {
        width = std::max(width, background->size().width);
        height = std::max(height, background->size().height);
    }
    return {width, height};
}

void SysButton::layoutSubviews() {
    unsigned s = state();
    bool highlighted = s & SysControlStateHighlighted;
    bool disabled = s & SysControlStateDisabled;

    bool backgroundIsNormal = false;
    Ref<SysImage> background = _backgroundForStateUsesBackgroundForNormalState(s, &backgroundIsNormal);
    // A picture set for the highlighted state itself is shown as it is; only one borrowed from the
    // normal state is darkened.
    if (backgroundIsNormal && highlighted && _adjustsWhenHighlighted)
        background = darkened(background);
    _backgroundView->setImage(background);
    _backgroundView->setFrame(backgroundRectForBounds(bounds()));
    _backgroundView->setAlpha(backgroundIsNormal && disabled && _adjustsWhenDisabled ? 0.5 : 1);

    std::optional<std::string> title = currentTitle();
    _titleLabel->setText(title);
    _titleLabel->setTextColor(currentTitleColor());
    _titleLabel->setShadowColor(currentTitleShadowColor());
    bool reverse = _reversesShadow && highlighted;
    // The offset is negated only when the wanted direction changes. Layout can run many times
    // during one press, and negating on each pass would turn the shadow back and forth. An offset
    // of (0, -1) becomes (0, 1) on the press and (0, -1) again at the first layout after release.
    if (reverse != _shadowReversed) {
        DwSize offset = _titleLabel->shadowOffset();
        _titleLabel->setShadowOffset({-offset.width, -offset.height});
        _shadowReversed = reverse;
    }

    Ref<SysImage> image = currentImage();
    auto own = _content.find(s);
    // True when the picture came through the fallback: the state has no entry, or has one without
    // an image, such as an entry made by setting only a title.
    bool imageIsNormal = image && (own == _content.end() || !own->second.image);
    if (imageIsNormal && highlighted && _adjustsWhenHighlighted && s != SysControlStateNormal)
        image = darkened(image);
    _imageView->setImage(image);
    _imageView->setAlpha(imageIsNormal && disabled && _adjustsWhenDisabled ? 0.5 : 1);

    // Frames come last, because the title's rectangle is measured from the label text set above.
    DwRect content = contentRectForBounds(bounds());
    _imageView->setFrame(imageRectForContentRect(content));
    _titleLabel->setFrame(titleRectForContentRect(content));
    _titleLabel->setHidden(!title || title->empty());
}

void SysButton::drawRect(const DwRect& rect) {
    // Asks the virtual buttonType() rather than the field, so a subclass's answer decides whether
    // the body is drawn.
    if (buttonType() != SysButtonType::roundedRect) {
        SysControl::drawRect(rect);
        return;
    }
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    DwRect body = bounds().insetBy(0.5, 0.5);
    DwPath path;
    // The radius is capped at half the body's height: a body 43 high gets 8, one 10 high gets 5.
    path.addRoundedRect(body, std::min(8.0, body.height() / 2));
    context->setFillColor(isHighlighted() ? DwColor{0.16, 0.4, 0.86, 1} : DwColor::white());
    context->fillPath(path);
    context->setStrokeColor(DwColor::grey(0.55));
    context->setLineWidth(1);
    context->strokePath(path);
}

// A label given to the control wins over the title; with neither, the answer is an empty string.
std::string SysButton::accessibilityLabel() const {
    std::string own = SysControl::accessibilityLabel();
    return !own.empty() ? own : currentTitle().value_or("");
}

} // namespace ludora
