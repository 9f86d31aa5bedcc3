/*
 * Fills a row's image in two steps, a default icon now and the game's own icon when its load
 * finishes. Rows are reused, so the represented object records which game a row stands for, and
 * the handler compares it with the bundle it captured before touching the image.
 */
#include "ludora/screens/games/LDGameIconLoading.h"

#include "ludora/controls/LDImageCellContents.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/players/LDGame.h"
#include "ludora/screens/LDRepresentedIdentifier.h"

namespace ludora {

void loadIconForGame(const Ref<LDImageCellContents>& contents, const Ref<LDGame>& game) {
    if (!contents || !game)
        return;
    std::optional<std::string> bundle = game->bundleIdentifier();
    if (!contents->image() || !LDRepresentedIdentifier::matches(contents->representedObject(), bundle))
        contents->setImage(LDGame::defaultGameIconWithStyle(LDGameIconStyle::ListWithShine));
    // Set before the load starts, because the handler checks against it.
    contents->setRepresentedObject(LDRepresentedIdentifier::create(bundle));
    // A weak reference keeps a pending load from holding the row alive.
    WeakRef<LDImageCellContents> weak = contents;
    game->loadIconForStyleWithCompletionHandler(
        LDGameIconStyle::ListWithShine, [weak, bundle](const Ref<SysImage>& icon, const Ref<SysError>&) {
            Ref<LDImageCellContents> view = weak.lock();
            if (!view || !icon)
                return;
            if (!LDRepresentedIdentifier::matches(view->representedObject(), bundle)) {
                LDLog(LDLogBitDefault, "LDPurchasableGameCellContents",
                      [](const char*) { return std::string("ignoring older load of icon for game"); });
                return;
            }
            view->setImage(icon);
            view->setNeedsDisplay();
        });
}

} // namespace ludora
