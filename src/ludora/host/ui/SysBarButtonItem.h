#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/ui/SysAction.h"

#include <functional>
#include <string>

namespace ludora {

class SysResponder;
class SysView;

/// The look of a plain bar button.
enum class SysBarButtonItemStyle { plain = 0, bordered = 1, done = 2 };

/// The buttons the toolkit names and draws itself.
enum class SysBarButtonSystemItem { done = 0, cancel = 1, edit = 2, save = 3, add = 4 };

/// A button of a navigation bar: a title, a system item, or a view of the caller's. The bar
/// makes the button it shows from the item and keeps it up to date. Main thread only.
class SysBarButtonItem : public SysObject {
public:
    using Action = std::function<void(const Ref<SysBarButtonItem>& sender)>;

    SysBarButtonItem(std::string title, SysBarButtonItemStyle style, Action action);
    SysBarButtonItem(SysBarButtonSystemItem item, Action action);
    /// The view stands in the bar as it is; it may hold subviews.
    explicit SysBarButtonItem(Ref<SysView> customView);

    const std::string& title() const { return _title; }
    virtual void setTitle(std::string title);
    SysBarButtonItemStyle style() const { return _style; }
    void setStyle(SysBarButtonItemStyle style);
    bool isSystemItem() const { return _isSystemItem; }
    SysBarButtonSystemItem systemItem() const { return _systemItem; }
    const Ref<SysView>& customView() const { return _customView; }
    void setCustomView(Ref<SysView> view);

    /// Runs on a tap; none (or cleared) does nothing.
    const Action& action() const { return _action; }
    virtual void setAction(Action action) { _action = std::move(action); }
    /// A responder and the action it is sent on a tap, after `action()`. The target is not owned;
    /// without a target or an action nothing is sent this way.
    Ref<SysResponder> target() const { return _target.lock(); }
    virtual void setTarget(const Ref<SysResponder>& target) { _target = target; }
    const SysAction<>* targetAction() const { return _targetAction; }
    virtual void setTargetAction(const SysAction<>* action) { _targetAction = action; }

    /// Taps the item, as the bar's button does.
    void sendAction();

    bool isEnabled() const { return _enabled; }
    /// Also reaches the custom view: a control is enabled or disabled, another view takes touches or not.
    virtual void setEnabled(bool enabled);
    int tag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    /// The title a system item shows.
    std::string displayTitle() const;

    /// Told when the item changes, so that the bar showing it can follow.
    void setChangeHandler(std::function<void()> handler) { _changed = std::move(handler); }

private:
    void changed();

    std::string _title;
    SysBarButtonItemStyle _style = SysBarButtonItemStyle::plain;
    bool _isSystemItem = false;
    SysBarButtonSystemItem _systemItem = SysBarButtonSystemItem::done;
    Ref<SysView> _customView;
    Action _action;
    WeakRef<SysResponder> _target;
    const SysAction<>* _targetAction = nullptr;
    bool _enabled = true;
    int _tag = 0;
    std::function<void()> _changed;
};

} // namespace ludora
