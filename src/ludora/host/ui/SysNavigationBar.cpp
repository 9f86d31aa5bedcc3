#include "ludora/host/ui/SysNavigationBar.h"

#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationItem.h"

namespace ludora {

double SysNavigationBar::heightForOrientation(SysInterfaceOrientation orientation) {
    bool landscape =
        orientation == SysInterfaceOrientation::landscapeLeft || orientation == SysInterfaceOrientation::landscapeRight;
    return landscape && !SysScreen::isPad() ? 32 : 44;
}

SysNavigationBar::SysNavigationBar()
    : SysNavigationBar(DwRect{0, 0, SysScreen::mainScreenBounds().width(), 44}) {}

SysNavigationBar::SysNavigationBar(const DwRect& frame)
    : SysView(frame) {
    setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
}

SysNavigationBar::~SysNavigationBar() = default;

void SysNavigationBar::setItemsAnimated(std::vector<Ref<SysNavigationItem>> items, bool) {
    _items = std::move(items);
    for (const Ref<SysNavigationItem>& item : _items)
        watch(item);
    rebuild();
}

void SysNavigationBar::pushNavigationItemAnimated(const Ref<SysNavigationItem>& item, bool animated) {
    if (!item)
        return;
    std::vector<Ref<SysNavigationItem>> items = _items;
    items.push_back(item);
    setItemsAnimated(std::move(items), animated);
}

Ref<SysNavigationItem> SysNavigationBar::popNavigationItemAnimated(bool animated) {
    if (_items.empty())
        return nullptr;
    std::vector<Ref<SysNavigationItem>> items = _items;
    Ref<SysNavigationItem> top = items.back();
    items.pop_back();
    setItemsAnimated(std::move(items), animated);
    return top;
}

void SysNavigationBar::watch(const Ref<SysNavigationItem>& item) {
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
    if (!top || !backItem())
        return;
    Ref<SysView> keep = self<SysView>();
    Ref<SysNavigationBarDelegate> delegate = _delegate.lock();
    if (!delegate || delegate->navigationBarShouldPopItem(*this, top))
        popNavigationItemAnimated(true);
}

void SysNavigationBar::rebuild() {
    setNeedsLayout();
    setNeedsDisplay();
}

DwSize SysNavigationBar::sizeThatFits(DwSize size) const {
    return {size.width, heightForOrientation(SysScreen::statusBarOrientation())};
}

void SysNavigationBar::layoutSubviews() {}

void SysNavigationBar::drawRect(const DwRect&) {}

} // namespace ludora
