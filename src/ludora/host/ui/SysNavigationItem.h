#pragma once

#include "ludora/host/base/SysObject.h"

#include <functional>
#include <string>

namespace ludora {

class SysBarButtonItem;
class SysView;

/// What a navigation bar shows for one controller: its title or title view, and the buttons at
/// either end. The back button that the next item shows carries `backBarButtonItem`'s title, or
/// else this item's title; a left item replaces the back button. Main thread only.
class SysNavigationItem : public SysObject {
public:
    explicit SysNavigationItem(std::string title = {});

    const std::string& title() const { return _title; }
    void setTitle(std::string title);
    /// Shown in place of the title, centred.
    const Ref<SysView>& titleView() const { return _titleView; }
    void setTitleView(Ref<SysView> view);
    const Ref<SysBarButtonItem>& leftBarButtonItem() const { return _left; }
    void setLeftBarButtonItem(Ref<SysBarButtonItem> item) { setLeftBarButtonItemAnimated(std::move(item), false); }
    void setLeftBarButtonItemAnimated(Ref<SysBarButtonItem> item, bool animated);
    const Ref<SysBarButtonItem>& rightBarButtonItem() const { return _right; }
    void setRightBarButtonItem(Ref<SysBarButtonItem> item) { setRightBarButtonItemAnimated(std::move(item), false); }
    void setRightBarButtonItemAnimated(Ref<SysBarButtonItem> item, bool animated);
    /// The item whose title the back button to this one shows, on the next screen's bar.
    const Ref<SysBarButtonItem>& backBarButtonItem() const { return _back; }
    void setBackBarButtonItem(Ref<SysBarButtonItem> item);
    bool hidesBackButton() const { return _hidesBackButton; }
    void setHidesBackButton(bool hides);
    /// The title of the back button that leads here.
    std::string backTitle() const;

    /// Told when the item changes, so that the bar showing it can follow.
    void setChangeHandler(std::function<void()> handler) { _changed = std::move(handler); }

private:
    void changed();

    std::string _title;
    Ref<SysView> _titleView;
    Ref<SysBarButtonItem> _left;
    Ref<SysBarButtonItem> _right;
    Ref<SysBarButtonItem> _back;
    bool _hidesBackButton = false;
    std::function<void()> _changed;
};

} // namespace ludora
