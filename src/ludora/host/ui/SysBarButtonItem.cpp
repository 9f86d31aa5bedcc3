/*
 * Holds what a bar button shows and what a tap on it does. The setters here store the new value
 * first and call the change handler afterwards, so the handler already reads the new state. A tap
 * runs the item's closure, then the action of its weakly held target.
 */
#include "ludora/host/ui/SysBarButtonItem.h"

#include "ludora/host/ui/SysControl.h"
#include "ludora/host/ui/SysResponder.h"

namespace ludora {

SysBarButtonItem::SysBarButtonItem(std::string title, SysBarButtonItemStyle style, Action action)
    : _title(std::move(title))
    , _style(style)
    , _action(std::move(action)) {}

SysBarButtonItem::SysBarButtonItem(SysBarButtonSystemItem item, Action action)
    : _style(item == SysBarButtonSystemItem::done ? SysBarButtonItemStyle::done : SysBarButtonItemStyle::bordered)
    , _isSystemItem(true)
    , _systemItem(item)
    , _action(std::move(action)) {}

SysBarButtonItem::SysBarButtonItem(Ref<SysView> customView)
    : _customView(std::move(customView)) {}

void SysBarButtonItem::changed() {
    if (_changed) {
        // Called through a copy, because the handler may replace itself through setChangeHandler
        // while it runs.
        auto handler = _changed;
        handler();
    }
}

void SysBarButtonItem::setTitle(std::string title) {
    _title = std::move(title);
    changed();
}

void SysBarButtonItem::setStyle(SysBarButtonItemStyle style) {
    _style = style;
    changed();
}

void SysBarButtonItem::setCustomView(Ref<SysView> view) {
    _customView = std::move(view);
    changed();
}

void SysBarButtonItem::sendAction() {
    if (!_enabled)
        return;
    // The item, its target and the target's action are taken before the closure runs. The closure
    // may release or replace them, and this tap still goes to the pair that was set when it began.
    Ref<SysBarButtonItem> keep = self<SysBarButtonItem>();
    Ref<SysResponder> target = _target.lock();
    const SysAction<>* targetAction = _targetAction;
    if (_action) {
        Action action = _action; // the action may clear or replace itself
        action(keep);
    }
    if (target && targetAction)
        target->performAction(*targetAction);
}

void SysBarButtonItem::setEnabled(bool enabled) {
    _enabled = enabled;
    // A control greys itself; another view only stops taking touches.
    if (auto* control = dynamic_cast<SysControl*>(_customView.get()))
        control->setEnabled(enabled);
    else if (_customView)
        _customView->setUserInteractionEnabled(enabled);
    changed();
}

std::string SysBarButtonItem::displayTitle() const {
    // For a system item the fixed name wins, so a title set on it is stored but not returned here.
    if (!_isSystemItem)
        return _title;
    switch (_systemItem) {
    case SysBarButtonSystemItem::done:
        return "Done";
    case SysBarButtonSystemItem::cancel:
        return "Cancel";
    case SysBarButtonSystemItem::edit:
        return "Edit";
    case SysBarButtonSystemItem::save:
        return "Save";
    case SysBarButtonSystemItem::add:
        return "+";
    }
    return _title;
}

} // namespace ludora
