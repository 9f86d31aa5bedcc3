/*
 * Shows the top navigation item as a left view, a title and a right view. A change to the items,
 * or to one of them, runs rebuild, which discards the three views and makes new ones;
 * layoutSubviews then places the buttons first and fits the title between them. Taps return as
 * actions whose handlers are set in didConstruct. Images and title attributes are looked up when
 * needed, the bar's own before the class-wide ones from SysAppearance.
 */
#include "ludora/host/ui/SysNavigationBar.h"

#include "ludora/host/draw/DwGradient.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationButton.h"
#include "ludora/host/ui/SysNavigationItem.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

// The bar's buttons send these actions to the bar itself, and didConstruct ties each to its
// handler.
const SysAction<> backTapped{"navigationBarBack"};
const SysAction<> leftTapped{"navigationBarLeft"};
const SysAction<> rightTapped{"navigationBarRight"};

/// Between the bar's ends and its buttons, and between buttons and title.
constexpr double edge = 5;
constexpr double gap = 8;
constexpr double fadeDuration = 0.3;

SysNavigationButton::Kind kindFor(const SysBarButtonItem& item) {
    switch (item.style()) {
    case SysBarButtonItemStyle::plain:
        return item.isSystemItem() ? SysNavigationButton::Kind::bordered : SysNavigationButton::Kind::bordered;
    case SysBarButtonItemStyle::bordered:
        return SysNavigationButton::Kind::bordered;
    case SysBarButtonItemStyle::done:
        return SysNavigationButton::Kind::done;
    }
    return SysNavigationButton::Kind::bordered;
}

} // namespace

double SysNavigationBar::heightForOrientation(SysInterfaceOrientation orientation) {
    bool landscape =
        orientation == SysInterfaceOrientation::landscapeLeft || orientation == SysInterfaceOrientation::landscapeRight;
    // Only a phone held sideways gets the low bar. The limit of 40 in layoutSubviews and
    // barMetrics lies between the two heights.
    return landscape && !SysScreen::isPad() ? 32 : 44;
}

SysNavigationBar::SysNavigationBar()
    : SysNavigationBar(DwRect{0, 0, SysScreen::mainScreenBounds().width(), 44}) {}

SysNavigationBar::SysNavigationBar(const DwRect& frame)
    : SysView(frame) {
    setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
    // The gradient and edge lines span the bar's height, so a new size needs a new drawing.
    setContentMode(SysViewContentMode::redraw);
}

SysNavigationBar::~SysNavigationBar() = default;

void SysNavigationBar::didConstruct() {
    SysView::didConstruct();
    // The handlers hold the bar weakly: a strong reference stored in the bar would keep it alive
    // for good. Once the bar is gone, they do nothing.
    WeakRef<SysView> weak = self<SysView>();
    auto bar = [weak] {
        return std::static_pointer_cast<SysNavigationBar>(weak.lock());
    };
    handleAction(backTapped, std::function<void()>([bar] {
                     if (auto b = bar())
                         b->goBack();
                 }));
    handleAction(leftTapped, std::function<void()>([bar] {
                     // The item is looked up at the time of the tap, so the action goes to
                     // whichever item is on top by then.
                     if (auto b = bar(); b && b->topItem() && b->topItem()->leftBarButtonItem())
                         b->topItem()->leftBarButtonItem()->sendAction();
                 }));
    handleAction(rightTapped, std::function<void()>([bar] {
                     if (auto b = bar(); b && b->topItem() && b->topItem()->rightBarButtonItem())
                         b->topItem()->rightBarButtonItem()->sendAction();
                 }));
}

// Items

void SysNavigationBar::setItemsAnimated(std::vector<Ref<SysNavigationItem>> items, bool animated) {
    // Items that leave the bar lose their handler, so later changes to them no longer rebuild it.
    // This has to run before `_items` is replaced, while the old list is still known.
    for (const Ref<SysNavigationItem>& old : _items)
        if (std::find(items.begin(), items.end(), old) == items.end())
            old->setChangeHandler(nullptr);
    _items = std::move(items);
    for (const Ref<SysNavigationItem>& item : _items)
        watch(item);
    rebuild(animated);
}

Ref<SysNavigationItem> SysNavigationBar::popNavigationItemAnimated(bool animated) {
    if (_items.empty())
        return nullptr;
    // Works on a copy, because setItemsAnimated compares the new list with `_items` to find the
    // items that left. Popping from `_items` directly would leave the popped item's handler in
    // place.
    std::vector<Ref<SysNavigationItem>> items = _items;
    Ref<SysNavigationItem> top = items.back();
    items.pop_back();
    setItemsAnimated(std::move(items), animated);
    return top;
}

void SysNavigationBar::watch(const Ref<SysNavigationItem>& item) {
    // The bar owns its items and each item owns its handler, so a strong reference here would form
    // a cycle.
    WeakRef<SysView> weak = self<SysView>();
    item->setChangeHandler([weak] {
        if (auto bar = std::static_pointer_cast<SysNavigationBar>(weak.lock()))
            bar->rebuild();
    });
}

void SysNavigationBar::setTranslucent(bool translucent) {
    _translucent = translucent;
    setNeedsDisplay();
}

void SysNavigationBar::goBack() {
    Ref<SysNavigationItem> top = topItem();
    // With no item to go back to, the delegate is not asked.
    if (!top || !backItem())
        return;
    // The delegate may drop the last other reference to the bar, which is still used after the
    // call.
    Ref<SysView> keep = self<SysView>();
    Ref<SysNavigationBarDelegate> delegate = _delegate.lock();
    // Without a delegate the pop goes ahead; a delegate that returns false leaves the items as
    // they are.
    if (!delegate || delegate->navigationBarShouldPopItem(*this, top))
        popNavigationItemAnimated(true);
}

// The views

Ref<SysView> SysNavigationBar::viewForItem(const Ref<SysBarButtonItem>& item, const SysAction<>& action) {
    // A custom view is used as it is, and the bar adds no tap target to it.
    if (Ref<SysView> custom = item->customView())
        return custom;
    auto button = make<SysNavigationButton>(kindFor(*item), item->displayTitle());
    button->setEnabled(item->isEnabled());
    button->addTargetActionForControlEvents(self<SysResponder>(), action, SysControlEventTouchUpInside);
    WeakRef<SysView> weak = self<SysView>();
    // A change to the button item rebuilds the whole bar, since the button copies its title and
    // enabled state only when it is made.
    item->setChangeHandler([weak] {
        if (auto bar = std::static_pointer_cast<SysNavigationBar>(weak.lock()))
            bar->rebuild();
    });
    return button;
}

void SysNavigationBar::rebuild(bool animated) {
    // Keeps the bar alive while views are removed and added, as that may run code outside the bar.
    Ref<SysView> keep = self<SysView>();
    for (Ref<SysView>* slot : {&_leftView, &_rightView, &_titleView})
        if (*slot && (*slot)->superview().get() == this)
            (*slot)->removeFromSuperview();
    // The old views are forgotten before new ones are chosen, so a slot the new top item does not
    // fill stays empty.
    _leftView = _rightView = _titleView = nullptr;
    _backButton = nullptr;
    _titleLabel = nullptr;
    Ref<SysNavigationItem> top = topItem();
    if (top) {
        // A left item takes the place of the back button, which appears only if there is an item
        // to go back to and the top item does not hide it.
        if (top->leftBarButtonItem()) {
            _leftView = viewForItem(top->leftBarButtonItem(), leftTapped);
        } else if (Ref<SysNavigationItem> back = backItem(); back && !top->hidesBackButton()) {
            auto button = make<SysNavigationButton>(SysNavigationButton::Kind::back, back->backTitle());
            button->addTargetActionForControlEvents(self<SysResponder>(), backTapped, SysControlEventTouchUpInside);
            _leftView = button;
            _backButton = button;
        }
        if (top->rightBarButtonItem())
            _rightView = viewForItem(top->rightBarButtonItem(), rightTapped);
        if (top->titleView()) {
            _titleView = top->titleView();
        } else {
            auto label = make<SysLabel>();
            label->setText(top->title());
            label->setTextAlignment(SysTextAlignment::center);
            label->setAdjustsFontSizeToFitWidth(true);
            // A long title shrinks to no less than 14 points; beyond that, the label's line break
            // mode cuts it.
            label->setMinimumFontSize(14);
            label->setBackgroundColor(nullptr);
            label->setOpaque(false);
            _titleView = _titleLabel = label;
            applyTitleAttributes();
        }
    }
    // Later subviews draw in front, so where views overlap the title lies over the left view and
    // the right view over the title.
    for (const Ref<SysView>& v : {_leftView, _titleView, _rightView})
        if (v)
            addSubview(v);
    if (animated && SysView::areAnimationsEnabled()) {
        // The new title and buttons fade in while the screens slide.
        std::vector<Ref<SysView>> fresh;
        // A view that is already fully transparent is left out, so the fade does not reveal
        // something its owner has hidden.
        for (const Ref<SysView>& v : {_leftView, _titleView, _rightView})
            if (v && v->alpha() > 0) {
                // The drop to 0 must not be animated itself, or the views would fade out instead
                // of starting invisible.
                SysView::performWithoutAnimation([&] { v->setAlpha(0); });
                fresh.push_back(v);
            }
        SysView::animateWithDurationAnimationsCompletion(fadeDuration, [&] {
            for (const Ref<SysView>& v : fresh)
                v->setAlpha(1);
        });
    }
    setNeedsLayout();
    setNeedsDisplay();
}

DwSize SysNavigationBar::sizeThatFits(DwSize size) const {
    // The height comes from the status bar's orientation; the height passed in is ignored.
    return {size.width, heightForOrientation(SysScreen::statusBarOrientation())};
}

void SysNavigationBar::layoutSubviews() {
    // Title looks can change with the bar's place among its containers, so they are applied again
    // at each layout. didMoveToWindow and setTitleTextAttributes ask for a layout for this reason.
    applyTitleAttributes();
    DwRect b = bounds();
    bool compact = b.height() < 40;
    // The free room between the ends, which each placed button narrows. In a bar 320 wide it runs
    // from 5 to 315; a left button 60 wide moves `left` to 5 + 60 + 8 = 73, and a right button 50
    // wide moves `right` to 265 - 8 = 257.
    double left = edge, right = b.width() - edge;
    auto place = [&](const Ref<SysView>& v, bool atLeft) {
        if (!v)
            return;
        // Set before measuring, so that the button is asked for its size in the form it will have.
        if (auto* button = dynamic_cast<SysNavigationButton*>(v.get()))
            button->setCompact(compact);
        DwSize size = v->sizeThatFits({b.width() / 3, b.height()});
        if (dynamic_cast<SysNavigationButton*>(v.get()) == nullptr)
            size = v->bounds().size; // a custom view keeps its size
        // A view higher than the bar is cut down to the bar's height and so starts at y 0.
        size.height = std::min(size.height, b.height());
        double y = std::round((b.height() - size.height) / 2);
        double x = atLeft ? left : right - size.width;
        v->setFrame({x, y, size.width, size.height});
        if (atLeft)
            left = x + size.width + gap;
        else
            right = x - gap;
    };
    place(_leftView, true);
    place(_rightView, false);
    if (!_titleView)
        return;
    bool isLabel = dynamic_cast<SysLabel*>(_titleView.get()) != nullptr;
    // A label is measured from its text, while a custom title view keeps the size it came with.
    DwSize want = isLabel ? _titleView->sizeThatFits({b.width(), b.height()}) : _titleView->bounds().size;
    // The title gets no more than the room left over, and 0 when the buttons already meet or
    // overlap.
    double width = std::min(want.width, std::max(0.0, right - left));
    // A label takes the full height because it centres its text vertically by itself.
    double height = isLabel ? b.height() : std::min(want.height, b.height());
    // Centred in the bar where the buttons leave room, else in the room between them.
    double x = std::clamp(std::round((b.width() - width) / 2), left, std::max(left, right - width));
    // With `left` at 113 and `right` at 315, a title 120 wide would start at 100 if centred, so it
    // is moved to 113. The inner std::max keeps the upper bound of std::clamp from falling below
    // the lower one, which std::clamp does not allow.
    _titleView->setFrame({x, std::round((b.height() - height) / 2), width, height});
}

void SysNavigationBar::drawRect(const DwRect&) {
    Ref<DwContext> c = DwContext::current();
    if (!c)
        return;
    DwRect b = bounds();
    // An image replaces the gradient and both edge lines, so the translucent setting has no effect
    // on it.
    if (Ref<SysImage> image = currentBackgroundImage()) {
        image->drawInRect(b);
        return;
    }
    double alpha = _translucent ? 0.8 : 1;
    c->drawLinearGradient(
        DwGradient::withColors({DwColor::rgba8(176, 188, 205, alpha), DwColor::rgba8(109, 132, 162, alpha)}),
        {0, b.minY()}, {0, b.maxY()});
    // A light line one point high along the top, and below it a dark one along the bottom edge,
    // drawn over the gradient.
    c->setFillColor(DwColor::rgba8(205, 213, 223, alpha));
    c->fillRect({b.minX(), b.minY(), b.width(), 1});
    c->setFillColor(DwColor::rgba8(45, 62, 87, alpha));
    c->fillRect({b.minX(), b.maxY() - 1, b.width(), 1});
}

// Looks

void SysNavigationBar::didMoveToWindow() {
    // The class-wide looks depend on the containers around the bar.
    setNeedsLayout();
    // Layout renews the title's attributes, but the background image is looked up in drawRect and
    // needs a redraw.
    setNeedsDisplay();
}

Ref<SysImage> SysNavigationBar::lookUp(const std::map<StateMetrics, Ref<SysImage>>& images, unsigned state,
                                       SysBarMetrics metrics) {
    // The exact match comes first, and an entry holding a null image counts as missing. The
    // fallback changes the metrics but not the state: an image set for the default metrics also
    // serves the landscape phone bar, while one set for state 0 does not serve another state.
    if (auto found = images.find({state, metrics}); found != images.end() && found->second)
        return found->second;
    if (auto found = images.find({state, SysBarMetrics::defaultMetrics}); found != images.end())
        return found->second;
    return nullptr;
}

void SysNavigationBar::setTitleTextAttributes(const SysTextAttributes& attributes) {
    _titleAttributes = attributes;
    setNeedsLayout();
}

Ref<SysImage> SysNavigationBar::backgroundImageForBarMetrics(SysBarMetrics metrics) const {
    return lookUp(_backgrounds, 0, metrics);
}

void SysNavigationBar::setBackgroundImageForBarMetrics(Ref<SysImage> image, SysBarMetrics metrics) {
    // Backgrounds have no states, so they are stored and looked up under state 0. Setting null
    // leaves an empty entry, which reads as none.
    _backgrounds[{0, metrics}] = std::move(image);
    setNeedsDisplay();
}

Ref<SysImage> SysNavigationBar::buttonBackgroundImageForStateBarMetrics(unsigned state, SysBarMetrics metrics) const {
    return lookUp(_buttonBackgrounds, state, metrics);
}

void SysNavigationBar::setButtonBackgroundImageForStateBarMetrics(Ref<SysImage> image, unsigned state,
                                                                  SysBarMetrics metrics) {
    _buttonBackgrounds[{state, metrics}] = std::move(image);
    // The back button has images of its own and custom views use none of these, so both are passed
    // over.
    for (const Ref<SysView>& v : {_leftView, _rightView})
        if (v && v != _backButton && dynamic_cast<SysNavigationButton*>(v.get()))
            v->setNeedsLayout();
}

Ref<SysImage> SysNavigationBar::backButtonBackgroundImageForStateBarMetrics(unsigned state,
                                                                            SysBarMetrics metrics) const {
    return lookUp(_backButtonBackgrounds, state, metrics);
}

void SysNavigationBar::setBackButtonBackgroundImageForStateBarMetrics(Ref<SysImage> image, unsigned state,
                                                                      SysBarMetrics metrics) {
    _backButtonBackgrounds[{state, metrics}] = std::move(image);
    if (_backButton)
        _backButton->setNeedsLayout();
}

SysBarMetrics SysNavigationBar::barMetrics() const {
    // Must use the same limit as `compact` in layoutSubviews, so that the images match the form of
    // the buttons.
    return bounds().height() < 40 ? SysBarMetrics::landscapePhone : SysBarMetrics::defaultMetrics;
}

Ref<SysImage> SysNavigationBar::currentBackgroundImage() const {
    SysBarMetrics metrics = barMetrics();
    // The bar's own image for the default metrics is found here too, so it wins over a class-wide
    // image made for the current metrics.
    if (Ref<SysImage> own = backgroundImageForBarMetrics(metrics))
        return own;
    return SysAppearance::navigationBarBackgroundImageForBarMetrics(SysAppearance::scopesOfView(*this), metrics);
}

SysTextAttributes SysNavigationBar::currentTitleTextAttributes() const {
    // The built-in looks come first, then the class-wide attributes, and the bar's own are laid on
    // last.
    SysTextAttributes defaults{SysFont::boldSystemFontOfSize(20), SysColor::whiteColor(),
                               SysColor::colorWithWhiteAlpha(0, 0.5), DwSize{0, -1}};
    return defaults.overlaidWith(SysAppearance::navigationBarTitleTextAttributes(SysAppearance::scopesOfView(*this)))
        .overlaidWith(_titleAttributes);
}

Ref<SysImage> SysNavigationBar::currentButtonBackgroundImage(bool backButton, unsigned state,
                                                             SysBarMetrics metrics) const {
    // Back buttons and ordinary buttons have separate sets of images, both on the bar and
    // class-wide; one does not stand in for the other.
    if (Ref<SysImage> own = backButton ? backButtonBackgroundImageForStateBarMetrics(state, metrics)
                                       : buttonBackgroundImageForStateBarMetrics(state, metrics))
        return own;
    SysAppearance::Scopes scopes = SysAppearance::scopesOfView(*this);
    return backButton ? SysAppearance::barButtonItemBackButtonBackgroundImageForStateBarMetrics(scopes, state, metrics)
                      : SysAppearance::barButtonItemBackgroundImageForStateBarMetrics(scopes, state, metrics);
}

void SysNavigationBar::applyTitleAttributes() {
    // There is no label when the bar has no top item or that item brings its own title view.
    if (!_titleLabel)
        return;
    SysTextAttributes attributes = currentTitleTextAttributes();
    _titleLabel->setFont(attributes.font);
    _titleLabel->setTextColor(attributes.textColor);
    _titleLabel->setShadowColor(attributes.textShadowColor);
    // The offset is read without a check, so currentTitleTextAttributes has to supply one; its
    // defaults hold (0, -1).
    _titleLabel->setShadowOffset(*attributes.textShadowOffset);
}

} // namespace ludora
