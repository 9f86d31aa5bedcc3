/*
 * Shows a panel of buttons on a dimming cover and reports each stage to its delegate hooks.
 * Showing puts the panel on a new cover in a window and on the shared list of shown panels, where
 * the last entry is the latest. A press, the escape key or a direct call leads to dismiss, which
 * takes the panel off the list, hands the focus back and removes the views; the final notice
 * follows later. The visible and dismissing flags, with a serial number, keep overlapping showings
 * and dismissals apart.
 */
#include "ludora/host/ui/SysButtonPanel.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysWindow.h"

#include <algorithm>

namespace ludora {

namespace {

inline const SysAction<Ref<SysButton>> panelButtonPressed{"panelButtonPressed:"};

/// Shown panels, held until they are dismissed.
std::vector<Ref<SysButtonPanel>>& shown() {
    // Allocated once and never destroyed, so the list stays usable while other statics are torn
    // down at exit.
    static auto* panels = new std::vector<Ref<SysButtonPanel>>();
    return *panels;
}

// The key window, else the first of the windows, else null; the panel is then shown on a cover
// that is in no window.
Ref<SysWindow> hostWindow() {
    if (Ref<SysWindow> key = SysWindow::keyWindow())
        return key;
    std::vector<Ref<SysWindow>> all = SysWindow::windows();
    return all.empty() ? nullptr : all.front();
}

constexpr double fadeSeconds = 0.2;

} // namespace

void SysButtonPanel::didConstruct() {
    SysView::didConstruct();
    // The panel keeps this handler, so a strong reference in it would keep the panel alive for
    // good.
    WeakRef<SysButtonPanel> weak = std::static_pointer_cast<SysButtonPanel>(self<SysView>());
    handleAction(panelButtonPressed, std::function<void(Ref<SysButton>)>([weak](Ref<SysButton> button) {
                     if (Ref<SysButtonPanel> me = weak.lock())
                         me->buttonPressed(button);
                 }));
}

// Returns the new button's index. On a visible panel the button is made and placed at once;
// otherwise it waits until the panel is presented.
int SysButtonPanel::addButtonWithTitle(std::string title) {
    _titles.push_back(std::move(title));
    if (_visible) {
        ensureButtons();
        place(false);
    }
    return int(_titles.size()) - 1;
}

std::string SysButtonPanel::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? _titles[std::size_t(index)] : std::string();
}

// May be null for an index that has a title, since buttons are made only when the panel is shown.
Ref<SysButton> SysButtonPanel::buttonAtIndex(int index) const {
    return index >= 0 && std::size_t(index) < _buttons.size() ? _buttons[std::size_t(index)] : nullptr;
}

Ref<SysColor> SysButtonPanel::coverColor() const {
    return SysColor::colorWithWhiteAlpha(0, 0.4);
}

// Makes only the buttons that are missing, so earlier ones keep their identity and a button's
// position matches its title's. With two buttons and three titles, just index 2 is made.
void SysButtonPanel::ensureButtons() {
    Ref<SysResponder> me = self<SysResponder>();
    while (_buttons.size() < _titles.size()) {
        int index = int(_buttons.size());
        Ref<SysButton> button = makeButton(index);
        button->setTitleForState(_titles[std::size_t(index)], SysControlStateNormal);
        button->setTag(index);
        button->addTargetActionForControlEvents(me, panelButtonPressed, SysControlEventTouchUpInside);
        _buttons.push_back(button);
        addSubview(button);
    }
}

std::vector<Ref<SysButtonPanel>> SysButtonPanel::shownPanels() {
    return shown();
}

void SysButtonPanel::removeAllPanelsWithoutNotice() {
    // The local list keeps the panels alive through the loop, and the shared one is already empty
    // while views are being removed.
    std::vector<Ref<SysButtonPanel>> panels = std::move(shown());
    shown().clear();
    for (const Ref<SysButtonPanel>& panel : panels) {
        panel->_visible = false;
        if (panel->_cover)
            panel->_cover->removeFromSuperview();
        panel->removeFromSuperview();
    }
}

void SysButtonPanel::present(bool animated, Ref<SysWindow> window) {
    if (_visible)
        return;
    Ref<SysButtonPanel> me = std::static_pointer_cast<SysButtonPanel>(self<SysView>());
    if (_dismissing) {
        // Shown again while its last dismissal fades: the delegate hears that dismissal end first,
        // so that it cannot take the new showing for gone. It may show the panel itself meanwhile.
        finishDismissal();
        if (_visible)
            return;
    }
    _visible = true;
    shown().push_back(me);
    ensureButtons();

    if (!window)
        window = hostWindow();
    DwRect area = window ? window->bounds() : DwRect{};
    // Each showing has a cover of its own, so a fade left over from an earlier dismissal removes
    // only the old one.
    _cover = make<SysView>(area);
    _cover->setBackgroundColor(coverColor());
    _cover->setOpaque(false);
    _cover->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    _cover->addSubview(me);
    if (window)
        window->addSubview(_cover);
    tellWillPresent();
    if (window) {
        // Remembered before takeFocus can change it, so that dismiss can give the focus back.
        _previousFirstResponder = window->firstResponder();
        takeFocus();
    }
    place(animated);
    if (animated && SysView::areAnimationsEnabled()) {
        _cover->setAlpha(0);
        Ref<SysView> cover = _cover;
        // Its buttons take presses while it fades in: the delegate hears did-present before the fade is over.
        SysViewAnimationOptions options;
        options.duration = fadeSeconds;
        options.allowUserInteraction = true;
        SysView::animateWithOptions(options, [cover] { cover->setAlpha(1); });
    }
    // The delegate hears of it once `show` has returned.
    SysQueue::main()->async([me] {
        // A panel dismissed before the queue gets here is not announced as presented.
        if (me->_visible)
            me->tellDidPresent();
    });
}

void SysButtonPanel::buttonPressed(const Ref<SysButton>& button) {
    // The index reported is the button's place in the list, not its tag; a button that is not in
    // the list is ignored.
    auto at = std::find(_buttons.begin(), _buttons.end(), button);
    if (at != _buttons.end())
        dismiss(int(at - _buttons.begin()), true, true);
}

void SysButtonPanel::dismissWithClickedButtonIndexAnimated(int index, bool animated) {
    dismiss(index, animated, false);
}

// Ends a showing once. The dismissing flag is set before the delegate is told, because the panel
// still counts as visible then and a dismiss call from the delegate would otherwise start over.
// Only a press is reported as a click.
void SysButtonPanel::dismiss(int index, bool animated, bool pressed) {
    if (!_visible || _dismissing)
        return;
    Ref<SysButtonPanel> me = std::static_pointer_cast<SysButtonPanel>(self<SysView>());
    _dismissing = true;
    if (pressed)
        tellClicked(index);
    tellWillDismiss(index);
    _visible = false;
    // Taken off the list before the focus is handed on, so that the last entry below is the panel
    // beneath and not this one.
    std::erase(shown(), me);
    // The keys leave the panel, and any of its text fields.
    if (Ref<SysWindow> w = window())
        if (auto responder = std::dynamic_pointer_cast<SysView>(w->firstResponder());
            responder && responder->isDescendantOfView(this))
            responder->resignFirstResponder();
    // The one beneath, or whoever had the keys before, takes them back.
    Ref<SysResponder> previous = _previousFirstResponder.lock();
    if (!shown().empty() && shown().back()->window())
        shown().back()->takeFocus();
    else if (previous)
        previous->becomeFirstResponder();
    // Held by the call until the delegate has heard; a new panel may be shown from it.
    _dismissedIndex = index;
    // Ties the completion to this dismissal. Say it has serial 1 and the panel is shown again
    // during the fade: finishDismissal makes it 2, and a second dismissal makes it 3. The late
    // completion with 1 then does nothing, although the dismissing flag is set again.
    unsigned serial = ++_dismissalSerial;
    takeAway(animated, [me, serial] {
        if (me->_dismissing && me->_dismissalSerial == serial)
            me->finishDismissal();
    });
}

// The flag and serial change before the delegate is told, so the delegate may show the panel again
// from the call, and a pending completion will not report twice.
void SysButtonPanel::finishDismissal() {
    _dismissing = false;
    ++_dismissalSerial;
    tellDidDismiss(_dismissedIndex);
}

void SysButtonPanel::takeAway(bool animated, std::function<void()> then) {
    Ref<SysView> cover = _cover;
    Ref<SysButtonPanel> me = std::static_pointer_cast<SysButtonPanel>(self<SysView>());
    // Holds the cover and the panel strongly, so both live until the removal has run, even if the
    // shared list held the last other reference.
    auto remove = [cover, me, then = std::move(then)] {
        if (cover)
            cover->removeFromSuperview();
        // Shown again meanwhile, it is on a cover of its own by now.
        if (!me->_visible)
            me->removeFromSuperview();
        then();
    };
    if (animated && cover && cover->window() && SysView::areAnimationsEnabled()) {
        SysView::animateWithDurationAnimationsCompletion(
            fadeSeconds, [cover] { cover->setAlpha(0); }, [remove](bool) { remove(); });
        return;
    }
    // Without a fade the views go at once, and the queued call mainly defers the notice until the
    // caller has returned.
    if (cover)
        cover->removeFromSuperview();
    removeFromSuperview();
    SysQueue::main()->async(remove);
}

bool SysButtonPanel::handleKeyDown(const SysInputEvent& event) {
    if (event.key != SysKeyCode::escape || !_visible)
        return SysView::handleKeyDown(event);
    // Escape presses the cancel button if one is set, else the only button. With two buttons and
    // no cancel index nothing is chosen, the panel stays, and the key is reported as not handled.
    int index = _cancelIndex >= 0 ? _cancelIndex : numberOfButtons() == 1 ? 0 : -1;
    if (index < 0)
        return false;
    dismiss(index, true, true);
    return true;
}

} // namespace ludora
