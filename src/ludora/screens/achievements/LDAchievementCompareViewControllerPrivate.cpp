/*
 * Sets up and runs the screen that compares two records of one game. setupSectionDataSource builds
 * three sections from the two records and keeps a reference to each. viewDidLoad then sets the
 * table's default heights and hands the comparison a status view if it has none yet, and an update
 * passes both records on to updateContentsForRecords. The height above each section is decided
 * here: the first gets a fixed gap, and the comparison gets what it asks for while it shows column
 * labels.
 */
#include "ludora/screens/achievements/LDAchievementCompareViewControllerPrivate.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/screens/achievements/LDAchievementCompareHeaderDataSourceSection.h"
#include "ludora/screens/achievements/LDAchievementCompareViewSectionDataSource.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDTableView.h"

namespace ludora {

LDAchievementCompareViewControllerPrivate::LDAchievementCompareViewControllerPrivate(Ref<LDGameRecord> gameRecord,
                                                                                     Ref<LDGameRecord> friendRecord)
    : LDAchievementViewControllerPrivate(std::move(gameRecord))
    , _friendRecord(std::move(friendRecord)) {}

void LDAchievementCompareViewControllerPrivate::setupSectionDataSource(
    const Ref<LDSectionArrayDataSource>& dataSource) {
    if (!dataSource)
        return;
    auto comparison = make<LDAchievementCompareViewSectionDataSource>();
    comparison->setBgView(_ldBackgroundView(self<SysViewController>()));
    auto me = make<LDAchievementCompareHeaderDataSourceSection>();
    auto friendHeader = make<LDAchievementCompareHeaderDataSourceSection>();
    // The header rows and the comparison hold the same record objects, taken as they are at this
    // call; setting another friend record on the controller later does not reach sections already
    // made.
    me->setGameRecord(gameRecord());
    friendHeader->setGameRecord(_friendRecord);
    comparison->setGameRecord(gameRecord());
    comparison->setFriendRecord(_friendRecord);
    _achievementCompareViewSection = comparison;
    _achievementCompareMeHeaderViewSection = me;
    _achievementCompareFriendHeaderViewSection = friendHeader;
    // The friend's header comes first and so gets the gap of 20 that
    // tableViewHeightForHeaderInSection gives to section 0.
    dataSource->setContentSections({friendHeader, me, comparison});
    setRetainedSectionDataSource(dataSource);
}

void LDAchievementCompareViewControllerPrivate::viewDidLoad() {
    LDAchievementViewControllerPrivate::viewDidLoad();
    if (Ref<SysTableView> table = tableView()) {
        table->setSectionFooterHeight(10.0);
        table->setSectionHeaderHeight(0.0);
    }
    // A section made before the view had no table to take the status view from.
    if (_achievementCompareViewSection && !_achievementCompareViewSection->bgView())
        _achievementCompareViewSection->setBgView(_ldBackgroundView(self<SysViewController>()));
}

void LDAchievementCompareViewControllerPrivate::viewDidUnload() {
    LDAchievementViewControllerPrivate::viewDidUnload();
    _friendAchievements.clear();
}

std::string LDAchievementCompareViewControllerPrivate::title() const {
    return LDLocalizedString("ACHIEVEMENTS");
}

const Ref<SysImage>& LDAchievementCompareViewControllerPrivate::compositeCheckMark() {
    // A null mark, whether never fetched or set to null, is fetched at the next call.
    if (!_compositeCheckMark)
        _compositeCheckMark = LDUITheme::sharedTheme()->image(LDThemeImage::achievementsCompareCheckMark);
    return _compositeCheckMark;
}

void LDAchievementCompareViewControllerPrivate::updateStatusWithError(const Ref<SysError>& error) {
    Ref<LDBackgroundView> background = _ldBackgroundView(self<SysViewController>());
    if (!background)
        return;
    background->setInfoWithError(error);
    // Once the friend's list has entries the status text is empty, even with an error, which then
    // shows only through the info set above. Otherwise the text depends on whether there was an
    // error.
    background->setStatus(!_friendAchievements.empty()
                              ? ""
                              : LDLocalizedString(error ? "UNABLE_TO_LOAD_ACHIEVEMENTS" : "NO_ACHIEVEMENTS"));
}

void LDAchievementCompareViewControllerPrivate::_ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) {
    updateContentsForRecords({gameRecord(), _friendRecord}, std::move(handler));
}

std::optional<double>
LDAchievementCompareViewControllerPrivate::tableViewHeightForHeaderInSection(const Ref<SysTableView>& tableView,
                                                                             std::size_t section) {
    if (section == 0)
        return 20.0;
    // The comparison's header names the two check columns, which nothing else tells apart: where the
    // section makes that header, it gets the room it asks for.
    const Ref<LDAchievementCompareViewSectionDataSource>& comparison = _achievementCompareViewSection;
    Ref<LDTableView> table = std::dynamic_pointer_cast<LDTableView>(tableView);
    Ref<LDTableViewControllerDataSource> source = sectionDataSource();
    // The section is recognised by being the same object, not by its index. Before setup there is
    // no comparison, and the height is 0.
    if (comparison && source && source->tableViewSectionAtIndex(table, int(section)) == comparison &&
        comparison->showsColumnHeaderInTableView(table))
        return comparison->sectionHeaderHeightInTableView(table);
    return 0.0;
}

} // namespace ludora
