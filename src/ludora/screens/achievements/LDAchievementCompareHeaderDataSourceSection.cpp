/*
 * Prepares the one header row of a player: it reuses or makes the contents view and copies the
 * record's player, achievement count and points into it, so a changed record shows only when the
 * row is prepared again.
 */
#include "ludora/screens/achievements/LDAchievementCompareHeaderDataSourceSection.h"

#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/screens/achievements/LDAchievementCompareHeaderCellContents.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

namespace ludora {

Ref<SysView> LDAchievementCompareHeaderDataSourceSection::tableViewPrepareContentsForCellAtIndexPath(
    const Ref<LDTableView>& table, const Ref<SysView>& contents, const Ref<LDTableViewCell>& cell,
    const SysIndexPath&) {
    auto view = std::dynamic_pointer_cast<LDAchievementCompareHeaderCellContents>(contents);
    if (!view) {
        // Theme, selection style and background are set only along with a new contents view; the
        // player and the counts below are set at each call.
        view = make<LDAchievementCompareHeaderCellContents>(DwRect{});
        view->setTheme(LDUITheme::sharedTheme());
        if (cell) {
            cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
            if (auto background = std::dynamic_pointer_cast<LDCellBackgroundView>(cell->backgroundView())) {
                // Without a table the image is asked for at width 0.
                background->setFillImage(
                    LDUITheme::sharedTheme()->headerBackgroundWithGlowForWidth(table ? table->frame().size.width : 0));
                background->setIgnoreFillPhaseYOffset(true);
            }
        }
    }
    // An absent record shows no player and no counts.
    view->setPlayer(_gameRecord ? _gameRecord->player() : nullptr);
    view->setAchievements(_gameRecord ? _gameRecord->achievements() : 0);
    view->setPoints(_gameRecord ? _gameRecord->achievementPoints() : 0);
    return view;
}

} // namespace ludora
