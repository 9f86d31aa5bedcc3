/*
 * Keeps a record beside each navigation controller, holding the insets of its form-sheet frame and
 * the status-bar style to put back. Records live in one process-wide table keyed by the
 * controller's address, with a weak reference that tells whether the record still belongs to the
 * controller asked about. Writers go through rememberedOf, which creates and tidies records;
 * readers go through findRemembered, which changes nothing. The table has no lock, so calls must
 * stay on one thread.
 */
#include "ludora/tables/LDFormSheetAdditions.h"

#include "ludora/controls/LDViewAdditions.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysNavigationController.h"

#include <map>
#include <optional>

namespace ludora {

namespace {

// The two optional values are independent. An unset formSheetInsets means that no frame was added,
// which differs from a frame with zero insets.
struct Remembered {
    // Weak, so that the table does not keep the controller alive. It also exposes a stale record
    // when a new controller gets the address of one that has gone.
    WeakRef<SysNavigationController> owner;
    std::optional<DwEdgeInsets> formSheetInsets;
    std::optional<SysStatusBarStyle> savedStyle;
};

std::map<const SysNavigationController*, Remembered>& table() {
    static auto* remembered = new std::map<const SysNavigationController*, Remembered>();
    return *remembered;
}

/// The controller's entry; entries of controllers that have gone are dropped on the way.
Remembered& rememberedOf(const Ref<SysNavigationController>& controller) {
    // The sweep spares the record at this controller's own address even if its owner has gone,
    // because the check below replaces it.
    auto& all = table();
    for (auto it = all.begin(); it != all.end();)
        it = it->second.owner.expired() && it->first != controller.get() ? all.erase(it) : std::next(it);
    Remembered& entry = all[controller.get()];
    // True for a record just created, whose owner is empty, and for one left by an earlier
    // controller at this address. Either way it starts again with nothing remembered.
    if (entry.owner.lock() != controller)
        entry = Remembered{controller};
    return entry;
}

const Remembered* findRemembered(const Ref<SysNavigationController>& controller) {
    if (!controller)
        return nullptr;
    auto it = table().find(controller.get());
    return it != table().end() && it->second.owner.lock() == controller ? &it->second : nullptr;
}

bool isHandset() {
    return SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::phone;
}

} // namespace

bool _ldHasFormSheetImages(const Ref<SysNavigationController>& controller) {
    const Remembered* remembered = findRemembered(controller);
    return remembered && remembered->formSheetInsets;
}

DwEdgeInsets _ldFormSheetContentInsets(const Ref<SysNavigationController>& controller) {
    const Remembered* remembered = findRemembered(controller);
    return remembered && remembered->formSheetInsets ? *remembered->formSheetInsets : DwEdgeInsets{};
}

DwEdgeInsets _ldAddFormSheetFrameImages(const Ref<SysNavigationController>& controller) {
    if (!controller)
        return {};
    // A second call answers the stored insets and draws no second frame over the first.
    if (_ldHasFormSheetImages(controller))
        return _ldFormSheetContentInsets(controller);
    // The view first: loading it places the bar. A hidden bar takes no room, so the frame starts at the top.
    const Ref<SysView>& view = controller->view();
    const Ref<SysNavigationBar>& bar = controller->navigationBar();
    double barHeight = bar && !controller->isNavigationBarHidden() ? bar->frame().size.height : 0;
    DwEdgeInsets insets = view ? _ldAddFormSheetFrameImagesAtOffset(view, {0, barHeight}) : DwEdgeInsets{};
    // Stored even when there was no view and the insets are zero, so later calls count the frame
    // as added.
    rememberedOf(controller).formSheetInsets = insets;
    // Clipping keeps what the bar draws within its own height, off the frame that starts right
    // below it.
    if (bar)
        bar->setClipsToBounds(true);
    return insets;
}

void _ldSaveStatusBarStyle(const Ref<SysNavigationController>& controller, bool animated) {
    if (!controller || !isHandset())
        return;
    // The current style has to be read before the switch. Saving again without a restore in
    // between would remember the black style instead of the game's.
    rememberedOf(controller).savedStyle = SysApplication::statusBarStyle();
    SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle::blackOpaque, animated);
}

void _ldRestoreStatusBarStyle(const Ref<SysNavigationController>& controller, bool animated) {
    if (!isHandset())
        return;
    // Answers null for a null controller as well, so no separate check is needed.
    const Remembered* remembered = findRemembered(controller);
    if (remembered && remembered->savedStyle)
        SysApplication::setStatusBarStyleAnimated(*remembered->savedStyle, animated);
}

} // namespace ludora
