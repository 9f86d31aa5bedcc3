/*
 * Keeps a shadow style and two shadow views for a controller in a table beside it, so the
 * controller's class needs no fields for them. The setters go through shadowsOf, which creates or
 * renews an entry, while the getters go through findShadows, which only looks. _ldAdjustShadows
 * reads the entry, then makes, places or removes the views and stores the result back. The table
 * has no lock, so calls must stay on one thread.
 */
#include "ludora/tables/LDShadowAdditions.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDShadowView.h"

#include <map>

namespace ludora {

namespace {

// The entry holds its views strongly, so a shadow taken out of the view tree lives on until the
// entry is cleared, reset or dropped.
struct Shadows {
    // Weak, so the table does not keep a controller alive. It also tells the real owner from a
    // later controller that happens to get the same address, which is the map's key.
    WeakRef<SysViewController> owner;
    LDShadowStyle style = LDShadowStyle::standard;
    Ref<SysView> top, bottom;
};

// Allocated once and not deleted, so the map and the views in it are not torn down among the
// static objects at program exit.
std::map<const SysViewController*, Shadows>& table() {
    static auto* shadows = new std::map<const SysViewController*, Shadows>();
    return *shadows;
}

/// The controller's entry; entries of controllers that have gone are dropped on the way.
Shadows& shadowsOf(const Ref<SysViewController>& controller) {
    auto& all = table();
    for (auto it = all.begin(); it != all.end();)
        it = it->second.owner.expired() && it->first != controller.get() ? all.erase(it) : std::next(it);
    // A new entry has an empty owner and one left at a reused address has an expired owner; both
    // differ from the controller and are reset to the standard style without views.
    Shadows& entry = all[controller.get()];
    if (entry.owner.lock() != controller)
        entry = Shadows{controller};
    return entry;
}

// Creates nothing, so asking for a style or a shadow does not grow the table. An entry left by an
// earlier controller at the same address counts as none.
const Shadows* findShadows(const Ref<SysViewController>& controller) {
    auto it = table().find(controller.get());
    return it != table().end() && it->second.owner.lock() == controller ? &it->second : nullptr;
}

Ref<SysView> shadowView(const Ref<SysImage>& image, const DwRect& frame, unsigned mask) {
    auto view = make<LDShadowView>(image);
    view->setFrame(frame);
    view->setAutoresizingMask(mask);
    return view;
}

// Skips a shadow that is already in place, and moves it over when the controller has come to have
// another view.
void attach(const Ref<SysView>& shadow, const Ref<SysView>& view) {
    if (shadow && shadow->superview() != view)
        view->addSubview(shadow);
}

} // namespace

LDShadowStyle _ldShadowStyle(const Ref<SysViewController>& controller) {
    const Shadows* shadows = controller ? findShadows(controller) : nullptr;
    return shadows ? shadows->style : LDShadowStyle::standard;
}

void set_ldShadowStyle(const Ref<SysViewController>& controller, LDShadowStyle style) {
    if (controller)
        shadowsOf(controller).style = style;
}

Ref<SysView> _ldTopShadowView(const Ref<SysViewController>& controller) {
    const Shadows* shadows = controller ? findShadows(controller) : nullptr;
    return shadows ? shadows->top : nullptr;
}

void set_ldTopShadowView(const Ref<SysViewController>& controller, Ref<SysView> view) {
    if (controller)
        shadowsOf(controller).top = std::move(view);
}

Ref<SysView> _ldBottomShadowView(const Ref<SysViewController>& controller) {
    const Shadows* shadows = controller ? findShadows(controller) : nullptr;
    return shadows ? shadows->bottom : nullptr;
}

void set_ldBottomShadowView(const Ref<SysViewController>& controller, Ref<SysView> view) {
    if (controller)
        shadowsOf(controller).bottom = std::move(view);
}

void _ldAdjustShadows(const Ref<SysViewController>& controller) {
    if (!controller)
        return;
    const Ref<SysView>& view = controller->view();
    DwRect f = view->frame();
    Ref<SysView> top = _ldTopShadowView(controller);
    Ref<SysView> bottom = _ldBottomShadowView(controller);
    LDShadowStyle style = _ldShadowStyle(controller);

    // Clearing the stored views as well as removing them matters: a later change to another style
    // then builds new shadows with the picture of that style.
    if (style == LDShadowStyle::none) {
        if (top)
            top->removeFromSuperview();
        set_ldTopShadowView(controller, nullptr);
        if (bottom) {
            bottom->removeFromSuperview();
            set_ldBottomShadowView(controller, nullptr);
        }
        return;
    }

    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    if (top) {
        // An existing shadow keeps its picture whatever the style has become.
        top->setFrame({f.minX(), 0, f.size.width, top->frame().size.height});
        view->bringSubviewToFront(top);
    } else {
        // Without a picture the height is 0, and the view is still made and stored, so later calls
        // only place it again.
        Ref<SysImage> image = theme->image(style == LDShadowStyle::formSheet ? LDThemeImage::formSheetFrameShadow
                                                                             : LDThemeImage::navbarShadowImage);
        double height = image ? image->size().height : 0;
        top = shadowView(image, {f.minX(), 0, f.size.width, height}, SysViewAutoresizingFlexibleWidth);
        set_ldTopShadowView(controller, top);
    }
    attach(top, view);

    if (style != LDShadowStyle::standard || !SysScreen::isPad())
        return;
    if (bottom) {
        // The stored view can come from set_ldBottomShadowView and need not be an image view; the
        // picture height then counts as 0. With a picture 5 high and a lower edge at 460, the
        // shadow starts at 455.
        auto* imageView = dynamic_cast<SysImageView*>(bottom.get());
        double imageHeight = imageView && imageView->image() ? imageView->image()->size().height : 0;
        bottom->setFrame({f.minX(), f.maxY() - imageHeight, f.size.width, bottom->frame().size.height});
        view->bringSubviewToFront(bottom);
    } else {
        Ref<SysImage> image = theme->image(LDThemeImage::tabbarShadowImage);
        double height = image ? image->size().height : 0;
        // The flexible top margin keeps the shadow at the lower edge when the view changes height
        // between two calls.
        bottom = shadowView(image, {f.minX(), f.maxY() - height, f.size.width, height},
                            SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleTopMargin);
        set_ldBottomShadowView(controller, bottom);
    }
    attach(bottom, view);
}

} // namespace ludora
