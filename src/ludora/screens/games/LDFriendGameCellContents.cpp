/*
 * Gives a friend's row its own three-line look and turns the rank line into a comparison. The base
 * class still writes the lines and calls the override here when it reaches the rank.
 */
#include "ludora/screens/games/LDFriendGameCellContents.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/screens/games/LDGameRowStyling.h"

namespace ludora {

Ref<LDFriendGameCellContents> LDFriendGameCellContents::friendGameCellContentsWithTheme(const Ref<LDUITheme>& theme) {
    return makeRow<LDFriendGameCellContents>(theme, lineCount());
}

void LDFriendGameCellContents::configureLines() {
    if (SysScreen::isPad())
        LDApplyFriendGameRowPadStyling(*this);
    else
        LDApplyGameRowStyling(*this, false);
}

std::string LDFriendGameCellContents::leaderboardStringWithGameRecord(const Ref<LDGameRecord>& record,
                                                                      const Ref<LDGameRecord>& localRecord) const {
    // Rank 0 means unranked, as does a missing record, and is tested first because as a number it
    // would beat every real rank. Friend 5 against local 20 gives RANKED_HIGHER_THAN_ME; friend 5
    // against local 0 does too.
    std::uint32_t theirs = record ? record->rank() : 0;
    std::uint32_t mine = localRecord ? localRecord->rank() : 0;
    if (theirs == 0)
        return LDLocalizedString("RANK_NONE");
    if (mine == 0 || theirs < mine)
        return LDLocalizedString("RANKED_HIGHER_THAN_ME");
    if (mine < theirs)
        return LDLocalizedString("RANKED_LOWER_THAN_ME");
    return LDLocalizedString("RANKED_ABOUT_SAME_AS_ME");
}

} // namespace ludora
