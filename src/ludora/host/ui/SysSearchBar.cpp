/*
 * Puts a text field and an optional cancel button into one bar and turns what happens in them into
 * delegate calls. The control events of both arrive as named actions, whose handlers are
 * registered once in didConstruct; these go through one function that tells the delegate and then
 * the display controller. Text, placeholder and focus live in the field, so the bar keeps no copy
 * of them. One placement function serves both layout passes and the cancel button's slide, and
 * images are looked up when drawing asks for them.
 */
#include "ludora/host/ui/SysSearchBar.h"

#include "ludora/host/draw/DwGradient.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysNavigationButton.h"
#include "ludora/host/ui/SysSearchField.h"

#include <cmath>
#include <unordered_map>

namespace ludora {

namespace {

constexpr double margin = 8;
constexpr double fieldHeight = 31;
/// Between the field and the cancel button.
constexpr double cancelGap = 6;
constexpr double cancelDuration = 0.25;

// The field and the cancel button send these actions to the bar, which answers them with the
// handlers set in didConstruct.
const SysAction<> fieldBegan{"searchBarFieldBegan"};
const SysAction<> fieldChanged{"searchBarFieldChanged"};
const SysAction<> fieldEnded{"searchBarFieldEnded"};
const SysAction<> fieldReturned{"searchBarFieldReturned"};
const SysAction<> cancelTapped{"searchBarCancel"};

// Allocated once and never freed, so it can still be read while static objects are being destroyed
// at exit.
std::unordered_map<std::type_index, SysSearchBarAppearance>& appearances() {
    static auto* table = new std::unordered_map<std::type_index, SysSearchBarAppearance>();
    return *table;
}

} // namespace

// Class-wide looks

Ref<SysImage> SysSearchBarAppearance::searchFieldBackgroundImageForState(unsigned state) const {
    auto at = _fieldBackgrounds.find(state);
    return at == _fieldBackgrounds.end() ? nullptr : at->second;
}

// Null removes the entry, so the map never holds an empty image.
void SysSearchBarAppearance::setSearchFieldBackgroundImageForState(Ref<SysImage> image, unsigned state) {
    if (image)
        _fieldBackgrounds[state] = std::move(image);
    else
        _fieldBackgrounds.erase(state);
}

// The first request for a class creates an empty entry. The reference stays valid when other
// classes are added later, because an unordered_map does not move its elements.
SysSearchBarAppearance& SysSearchBar::appearanceForClass(std::type_index barClass) {
    return appearances()[barClass];
}

const SysSearchBarAppearance* SysSearchBar::classAppearance() const {
    auto& table = appearances();
    // Uses find because operator[] would add an empty entry for the class, which would then be
    // found ahead of the one for SysSearchBar.
    auto own = table.find(appearanceClass());
    if (own != table.end())
        return &own->second;
    auto base = table.find(typeid(SysSearchBar));
    return base == table.end() ? nullptr : &base->second;
}

// Making

SysSearchBar::SysSearchBar()
    : SysSearchBar(DwRect{0, 0, 320, barHeight}) {}

SysSearchBar::SysSearchBar(const DwRect& frame)
    : SysView(frame) {
    // With the embedded look and no image, drawRect does not fill the background, so what lies
    // behind has to show through.
    setOpaque(false);
}

SysSearchBar::~SysSearchBar() = default;

// The field exists from here on. The text, trait and responder methods use it without a null
// check, so they must not be called earlier.
void SysSearchBar::didConstruct() {
    SysView::didConstruct();
    _field = make<SysSearchField>();
    addSubview(_field);
    Ref<SysResponder> me = self<SysResponder>();
    _field->addTargetActionForControlEvents(me, fieldBegan, SysControlEventEditingDidBegin);
    _field->addTargetActionForControlEvents(me, fieldChanged, SysControlEventEditingChanged);
    _field->addTargetActionForControlEvents(me, fieldEnded, SysControlEventEditingDidEnd);
    _field->addTargetActionForControlEvents(me, fieldReturned, SysControlEventEditingDidEndOnExit);

    // The bar holds these handlers, so a strong reference inside them would keep it alive for
    // good. Locking at call time also keeps the bar alive until the handler returns.
    WeakRef<SysView> weak = self<SysView>();
    auto on = [this, weak](const SysAction<>& action, auto body) {
        handleAction(action, std::function<void()>([weak, body] {
                         if (auto view = weak.lock())
                             body(std::static_pointer_cast<SysSearchBar>(view));
                     }));
    };
    on(fieldBegan, [](const Ref<SysSearchBar>& bar) {
        bar->updateCancelEnabled();
        bar->tell([&](SysSearchBarDelegate& d) { d.searchBarTextDidBeginEditing(bar); });
    });
    on(fieldChanged, [](const Ref<SysSearchBar>& bar) {
        // Read once, so both listeners get the same string even if the delegate rewrites the field
        // in between.
        std::string text = bar->text();
        bar->tell([&](SysSearchBarDelegate& d) { d.searchBarTextDidChange(bar, text); });
    });
    on(fieldEnded, [](const Ref<SysSearchBar>& bar) {
        bar->updateCancelEnabled();
        bar->tell([&](SysSearchBarDelegate& d) { d.searchBarTextDidEndEditing(bar); });
    });
    on(fieldReturned, [](const Ref<SysSearchBar>& bar) {
        bar->tell([&](SysSearchBarDelegate& d) { d.searchBarSearchButtonClicked(bar); });
    });
    on(cancelTapped, [](const Ref<SysSearchBar>& bar) {
        bar->tell([&](SysSearchBarDelegate& d) { d.searchBarCancelButtonClicked(bar); });
    });
}

// Holds the bar during both calls, as a listener may drop another reference to it. The controller
// is looked up after the delegate has returned, so one that the delegate has just detached is not
// told.
template <class Call> void SysSearchBar::tell(Call call) {
    Ref<SysView> keep = self<SysView>();
    if (Ref<SysSearchBarDelegate> d = _delegate.lock())
        call(*d);
    if (Ref<SysSearchBarDelegate> controller = _displayController.lock())
        call(*controller);
}

// Text

std::string SysSearchBar::text() const {
    return _field->searchText();
}

void SysSearchBar::setText(const std::string& text) {
    _field->setText(text);
}

std::optional<std::string> SysSearchBar::placeholder() const {
    return _field->placeholder();
}

void SysSearchBar::setPlaceholder(std::optional<std::string> placeholder) {
    _field->setPlaceholder(std::move(placeholder));
}

SysTextAutocorrectionType SysSearchBar::autocorrectionType() const {
    return _field->autocorrectionType();
}

void SysSearchBar::setAutocorrectionType(SysTextAutocorrectionType type) {
    _field->setAutocorrectionType(type);
}

SysTextAutocapitalizationType SysSearchBar::autocapitalizationType() const {
    return _field->autocapitalizationType();
}

void SysSearchBar::setAutocapitalizationType(SysTextAutocapitalizationType type) {
    _field->setAutocapitalizationType(type);
}

bool SysSearchBar::isEditing() const {
    return _field->isFirstResponder();
}

bool SysSearchBar::becomeFirstResponder() {
    return _field->becomeFirstResponder();
}

bool SysSearchBar::resignFirstResponder() {
    // Having no focus to give up counts as success; the field is asked only while it is the first
    // responder.
    return !_field->isFirstResponder() || _field->resignFirstResponder();
}

// The cancel button

Ref<SysButton> SysSearchBar::makeCancelButton() {
    auto button = make<SysNavigationButton>(SysNavigationButton::Kind::bordered, "Cancel");
    button->addTargetActionForControlEvents(self<SysResponder>(), cancelTapped, SysControlEventTouchUpInside);
    return button;
}

void SysSearchBar::setShowsCancelButtonAnimated(bool shows, bool animated) {
    if (shows == _showsCancelButton)
        return;
    _showsCancelButton = shows;
    // Raised by showings as well as hidings. Show, hide, show gives 1, 2, 3: the end of the hiding
    // holds 2, finds 3 and leaves the button alone. After one more hide (4) that end is still
    // ignored, although the button is hidden again, and the later hiding removes it.
    unsigned change = ++_cancelChanges;
    animated = animated && window() && SysView::areAnimationsEnabled();
    if (shows) {
        // A button can be left over from a hiding that is still running, or from an override of
        // _destroyCancelButton that kept it.
        if (!_cancelButton)
            _cancelButton = makeCancelButton();
        // A button that is still sliding out keeps its frame and alpha, so it turns back instead
        // of jumping to the edge.
        if (_cancelButton->superview().get() != this) {
            addSubview(_cancelButton);
            // It comes in from beyond the right edge.
            _cancelButton->sizeToFit();
            DwRect start = _cancelButton->frame();
            start.origin = {bounds().maxX(), std::floor((bounds().height() - start.height()) / 2)};
            _cancelButton->setFrame(start);
            _cancelButton->setAlpha(animated ? 0 : 1);
        }
        updateCancelEnabled();
    }
    auto move = [this, shows] {
        placeSubviews(shows);
        if (_cancelButton)
            _cancelButton->setAlpha(shows ? 1 : 0);
    };
    if (!animated) {
        move();
        if (!shows)
            _destroyCancelButton();
        return;
    }
    // The bar may be gone before the animation ends; the lock then yields null and the completion
    // does nothing.
    WeakRef<SysView> weak = self<SysView>();
    SysViewAnimationOptions options;
    options.duration = cancelDuration;
    SysView::animateWithOptions(options, move, [weak, change](bool) {
        auto bar = std::static_pointer_cast<SysSearchBar>(weak.lock());
        if (bar && change == bar->_cancelChanges && !bar->_showsCancelButton)
            bar->_destroyCancelButton();
    });
}

void SysSearchBar::_destroyCancelButton() {
    if (!_cancelButton)
        return;
    _cancelButton->removeFromSuperview();
    _cancelButton = nullptr;
}

void SysSearchBar::setAutoDisablesCancelButton(bool value) {
    _autoDisablesCancelButton = value;
    updateCancelEnabled();
}

void SysSearchBar::updateCancelEnabled() {
    // With the setting on, the button follows the field's focus, so this runs whenever editing
    // begins or ends, and also when a button is shown or the setting changes.
    if (_cancelButton)
        _cancelButton->setEnabled(!_autoDisablesCancelButton || isEditing());
}

// Looks

void SysSearchBar::setShowsSeparator(bool shows) {
    _showsSeparator = shows;
    setNeedsDisplay();
}

void SysSearchBar::setUsesEmbeddedAppearance(bool value) {
    _usesEmbeddedAppearance = value;
    setNeedsDisplay();
}

Ref<SysImage> SysSearchBar::backgroundImage() const {
    if (_own.backgroundImage())
        return _own.backgroundImage();
    const SysSearchBarAppearance* shared = classAppearance();
    return shared ? shared->backgroundImage() : nullptr;
}

void SysSearchBar::setBackgroundImage(Ref<SysImage> image) {
    _own.setBackgroundImage(std::move(image));
    setNeedsDisplay();
}

Ref<SysImage> SysSearchBar::searchFieldBackgroundImageForState(unsigned state) const {
    const SysSearchBarAppearance* shared = classAppearance();
    // The exact state is tried in both sources before the normal one. If the bar has only a normal
    // image and its class has a highlighted one, a highlighted field gets the class's image.
    for (unsigned s : {state, unsigned(SysControlStateNormal)}) {
        if (Ref<SysImage> image = _own.searchFieldBackgroundImageForState(s))
            return image;
        if (shared)
            if (Ref<SysImage> image = shared->searchFieldBackgroundImageForState(s))
                return image;
    }
    return nullptr;
}

void SysSearchBar::setSearchFieldBackgroundImageForState(Ref<SysImage> image, unsigned state) {
    _own.setSearchFieldBackgroundImageForState(std::move(image), state);
    _field->setNeedsDisplay();
}

// Layout and drawing

DwSize SysSearchBar::sizeThatFits(DwSize) const {
    return {bounds().width(), barHeight};
}

void SysSearchBar::layoutSubviews() {
    placeSubviews(_showsCancelButton);
}

// In a bar 320 wide with a shown button 60 wide, right starts at 312, the button goes to x 252 and
// the field runs from 8 to 246, so it is 238 wide. With the button hidden it waits at x 320 and
// the field is 304 wide.
void SysSearchBar::placeSubviews(bool cancelShown) {
    DwRect b = bounds();
    double right = b.maxX() - margin;
    // A button that is kept but not in the bar takes no room.
    if (_cancelButton && _cancelButton->superview().get() == this) {
        DwSize size = _cancelButton->sizeThatFits({b.width(), b.height()});
        double x = cancelShown ? right - size.width : b.maxX();
        _cancelButton->setFrame({x, std::floor(b.minY() + (b.height() - size.height) / 2), size.width, size.height});
        if (cancelShown)
            right = x - cancelGap;
    }
    // A bar narrower than its margins and button gives a width of 0, not a negative one.
    double width = std::max(0.0, right - (b.minX() + margin));
    _field->setFrame({b.minX() + margin, std::floor(b.minY() + (b.height() - fieldHeight) / 2), width, fieldHeight});
}

void SysSearchBar::drawRect(const DwRect&) {
    Ref<DwContext> c = DwContext::current();
    if (!c)
        return;
    DwRect b = bounds();
    // An image replaces both the gradient and the light line at the top.
    if (Ref<SysImage> image = backgroundImage()) {
        image->drawInRect(b);
    } else if (!_usesEmbeddedAppearance) {
        c->drawLinearGradient(DwGradient::withColors({DwColor::rgba8(205, 212, 221), DwColor::rgba8(160, 172, 187)}),
                              {0, b.minY()}, {0, b.maxY()});
        c->setFillColor(DwColor::rgba8(226, 231, 237));
        c->fillRect({b.minX(), b.minY(), b.width(), 1});
    }
    if (_showsSeparator) {
        c->setFillColor(DwColor::rgba8(98, 110, 126));
        c->fillRect({b.minX(), b.maxY() - 1, b.width(), 1});
    }
}

} // namespace ludora
