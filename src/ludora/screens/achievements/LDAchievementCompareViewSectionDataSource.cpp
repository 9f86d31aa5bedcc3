/*
 * Loads two players' achievements for one game and turns them into rows that show both at once. A
 * refresh starts four loads that share one CompareRefresh; the last to finish builds the
 * description lookup and the two achievement lists and ends the refresh. Rows stand for the local
 * player's achievements, and tableViewPrepareContentsForItem takes the friend's entry at the same
 * index, so both lists must be built from the same descriptions in the same order. Token pictures
 * may arrive later, through a handler that checks that the row still shows the same achievement.
 */
#include "ludora/screens/achievements/LDAchievementCompareViewSectionDataSource.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDAchievement.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/screens/LDRepresentedIdentifier.h"
#include "ludora/screens/achievements/LDAchievementCompareCellContent.h"
#include "ludora/screens/achievements/LDAchievementCompareSectionHeader.h"
#include "ludora/tables/LDBackgroundView.h"

#include <algorithm>

namespace ludora {

namespace {

// State shared by the four callbacks of one refresh: the records, the descriptions and the two
// achievement lists. The count is full before the first load starts, so a load that answers at
// once cannot end the refresh early.
struct CompareRefresh {
    int outstanding = 4;
    Ref<SysError> firstError;
    std::vector<Ref<LDAchievementDescription>> descriptions;
    std::vector<Ref<LDAchievement>> mine, friends;
};

} // namespace

std::string LDAchievementCompareViewSectionDataSource::title() const {
    return LDLocalizedString("ACHIEVEMENTS");
}

const Ref<SysImage>& LDAchievementCompareViewSectionDataSource::compositeCheckMark() {
    if (!_compositeCheckMark)
        _compositeCheckMark = LDUITheme::themeForGame(gameRecord() ? gameRecord()->game() : nullptr)
                                  ->image(LDThemeImage::achievementsCompareCheckMark);
    return _compositeCheckMark;
}

void LDAchievementCompareViewSectionDataSource::updateStatusWithError(const Ref<SysError>& error) {
    // The friend's list decides here whether there are rows, where the base class goes by the
    // local player's.
    showStatusWithError(bgView(), !_friendAchievements.empty(), error);
}

void LDAchievementCompareViewSectionDataSource::refreshDataWithCompletionHandlerAndError(ErrorHandler handler) {
    if (bgView())
        bgView()->setLoading(achievements().empty());
    Ref<LDGameRecord> mine = gameRecord();
    Ref<LDGame> game = mine ? mine->game() : nullptr;
    auto refresh = std::make_shared<CompareRefresh>();
    // The callbacks hold the section, so it lives until the last load has finished.
    Ref<LDAchievementCompareViewSectionDataSource> me = self<LDAchievementCompareViewSectionDataSource>();
    auto join = [me, refresh, handler = std::move(handler)](const Ref<SysError>& error) {
        // A null error does not fill the slot, so the first real failure is kept whatever comes
        // after it.
        if (!refresh->firstError)
            refresh->firstError = error;
        if (--refresh->outstanding != 0)
            return;
        // All three results are in place before endRefresh, whose status text depends on the
        // friend's list. They are replaced after a failed load too, from whatever lists arrived.
        me->setAchievementDescriptionsLookup(lookupOf(refresh->descriptions));
        me->setAchievements(LDAchievement::allAchievementsForDescriptions(refresh->descriptions, refresh->mine));
        me->_friendAchievements =
            LDAchievement::allAchievementsForDescriptions(refresh->descriptions, refresh->friends);
        me->endRefresh(refresh->firstError, handler);
    };
    LDGameRecord::updateGameRecordsWithCompletionHandlerAndError(recordList({mine, _friendRecord}), join);
    LDAchievementDescription::loadAchievementDescriptionsForGameWithCompletionHandler(
        game, [refresh, join](const auto& descriptions, const Ref<SysError>& error) {
            if (descriptions)
                refresh->descriptions = *descriptions;
            join(error);
        });
    LDAchievement::loadAchievementsForGamePlayerWithCompletionHandler(
        game, mine ? mine->player() : nullptr, [refresh, join](const auto& achievements, const Ref<SysError>& error) {
            if (achievements)
                refresh->mine = *achievements;
            join(error);
        });
    LDAchievement::loadAchievementsForGamePlayerWithCompletionHandler(
        game, _friendRecord ? _friendRecord->player() : nullptr,
        [refresh, join](const auto& achievements, const Ref<SysError>& error) {
            if (achievements)
                refresh->friends = *achievements;
            join(error);
        });
}

Ref<SysView> LDAchievementCompareViewSectionDataSource::tableViewPrepareContentsForItem(const Ref<LDTableView>&,
                                                                                        const Ref<SysView>& contents,
                                                                                        const Ref<SysObject>& item) {
    auto view = std::dynamic_pointer_cast<LDAchievementCompareCellContent>(contents);
    if (!view)
        view = make<LDAchievementCompareCellContent>();
    auto achievement = std::dynamic_pointer_cast<LDAchievement>(item);
    const auto& mine = achievements();
    // The search compares object identity, so an item left from an earlier list is not found and
    // the row returns unfilled.
    auto at = std::find(mine.begin(), mine.end(), achievement);
    Ref<LDAchievementDescription> description = descriptionForAchievement(achievement);
    if (!achievement || !description || at == mine.end())
        return view;
    std::size_t index = std::size_t(at - mine.begin());
    // With a friend's list of 3, index 3 has no partner and the friend's check stays empty.
    Ref<LDAchievement> theirs = index < _friendAchievements.size() ? _friendAchievements[index] : nullptr;
    std::optional<std::string> identifier = description->identifier();
    // The identifier is set before the picture is asked for, because the handler from
    // imageSetterFor compares it.
    view->setRepresentedObject(LDRepresentedIdentifier::create(identifier));
    view->setTextForLine(pointsText(description->maximumPoints()), LDAchievementCellContent::points);

    if (achievement->percentComplete() >= 100.0) {
        view->setImageInsets({2, 2, -2, 2});
        view->setTextForLine(description->title(), LDAchievementCellContent::title);
        view->setTextForLine(description->achievedDescription(), LDAchievementCellContent::description);
        view->setImageCheck0(compositeCheckMark());
        view->setOffsetImage(false);
        view->setImage(tokenImageForAchievementWithCompletionHandler(description, imageSetterFor(view, identifier)));
    } else {
        view->setImageInsets({1, 5, -1, 6});
        // Only the local player's progress uncovers a hidden achievement: a friend at 100 still
        // gets the check mark below while the title reads as hidden.
        if (achievement->isHidden()) {
            view->setTextForLine(LDLocalizedString("HIDDEN"), LDAchievementCellContent::title);
            view->setTextForLine("", LDAchievementCellContent::description);
        } else {
            view->setTextForLine(description->title(), LDAchievementCellContent::title);
            view->setTextForLine(description->unachievedDescription(), LDAchievementCellContent::description);
        }
        view->setImage(LDUITheme::themeForGame(gameRecord() ? gameRecord()->game() : nullptr)
                           ->image(LDThemeImage::achievementsNotStartedIcon));
        // Clears a mark left by the row's earlier achievement.
        view->setImageCheck0(nullptr);
    }
    view->setImageCheck1(theirs && theirs->percentComplete() >= 100.0 ? compositeCheckMark() : nullptr);
    return view;
}

bool LDAchievementCompareViewSectionDataSource::showsColumnHeaderInTableView(const Ref<LDTableView>& table) {
    return !(SysScreen::isPad() && LDGame::isArenet()) && sectionRowCountInTableView(table) > 0;
}

Ref<SysView> LDAchievementCompareViewSectionDataSource::sectionHeaderViewInTableView(const Ref<LDTableView>& table) {
    if (SysScreen::isPad() && LDGame::isArenet())
        return LDAchievementSectionDataSource::sectionHeaderViewInTableView(table);
    // The tablet case has returned above, so false here means that there are no rows.
    if (!showsColumnHeaderInTableView(table))
        return nullptr;
    auto header = make<LDAchievementCompareSectionHeader>();
    // The header takes the current game's theme, while check marks and icons follow the record's
    // game.
    header->setTheme(LDUITheme::themeForGame(LDGame::currentGame()));
    header->setPrimaryText(LDLocalizedString("ACHIEVEMENTS"));
    header->setStyle(LDSectionHeaderStyle::plain);
    header->setHorizontalContentInset(9.0);
    return header;
}

} // namespace ludora
