/*
 * Holds what a bar shows for one screen and reports every set. Each setter stores its value first
 * and then calls changed, so a handler that reads the item back finds the new state. Setting an
 * equal value reports too.
 */
#include "ludora/host/ui/SysNavigationItem.h"

#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysView.h"

namespace ludora {

SysNavigationItem::SysNavigationItem(std::string title)
    : _title(std::move(title)) {}

void SysNavigationItem::changed() {
    if (_changed) {
        auto handler = _changed; // the bar may replace it
        handler();
    }
}

void SysNavigationItem::setTitle(std::string title) {
    _title = std::move(title);
    changed();
}

void SysNavigationItem::setTitleView(Ref<SysView> view) {
    _titleView = std::move(view);
    changed();
}

void SysNavigationItem::setLeftBarButtonItemAnimated(Ref<SysBarButtonItem> item, bool) {
    _left = std::move(item);
    changed();
}

void SysNavigationItem::setRightBarButtonItemAnimated(Ref<SysBarButtonItem> item, bool) {
    _right = std::move(item);
    changed();
}

void SysNavigationItem::setBackBarButtonItem(Ref<SysBarButtonItem> item) {
    _back = std::move(item);
    changed();
}

void SysNavigationItem::setHidesBackButton(bool hides) {
    _hidesBackButton = hides;
    changed();
}

std::string SysNavigationItem::backTitle() const {
    // A back item with an empty title counts as none: "Inbox" then gives "Inbox", and an untitled
    // item gives "Back".
    if (_back && !_back->title().empty())
        return _back->title();
    return _title.empty() ? "Back" : _title;
}

} // namespace ludora
