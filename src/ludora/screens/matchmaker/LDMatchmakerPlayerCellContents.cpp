/*
 * Chooses a slot row's text by testing for an alias first, so a local player who has one is shown
 * by name and not as signed out.
 */
#include "ludora/screens/matchmaker/LDMatchmakerPlayerCellContents.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

void LDMatchmakerPlayerCellContents::updateLines() {
    const Ref<LDPlayer>& shown = player();
    if (shown && shown->alias()) {
        setAttributedTextForLine(shown->attributedDisplayName(), 1);
    } else if (!shown || !shown->isLocalPlayer()) {
        // A remote player without an alias also lands here and looks like an empty slot.
        setTextForLine(LDLocalizedString("AUTO_MATCH"), 1);
        setTextForLine(LDLocalizedString("BY_ARENET"), 2);
    } else {
        setTextForLine(LDLocalizedString("UNAUTHENTICATED_USER"), 1);
    }
    showRankIfAsked();
}

} // namespace ludora
