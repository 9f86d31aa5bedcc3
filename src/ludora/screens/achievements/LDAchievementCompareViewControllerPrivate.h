#pragma once

#include "ludora/controls/LDDisplayFont.h"
#include "ludora/screens/achievements/LDAchievementViewControllerPrivate.h"

namespace ludora {

class LDAchievementCompareHeaderDataSourceSection;
class LDAchievementCompareViewSectionDataSource;
class LDPlayer;

/// The local player's achievements in one game beside a friend's: a header row for each player, then
/// one row for every achievement with a check mark for each player who has completed it. The service's
/// own application shows it in a navigation stack.
class LDAchievementCompareViewControllerPrivate : public LDAchievementViewControllerPrivate {
public:
    /// `gameRecord` is the local player's record, `friendRecord` the friend's, of one game.
    LDAchievementCompareViewControllerPrivate(Ref<LDGameRecord> gameRecord, Ref<LDGameRecord> friendRecord);

    /// The friend's header, the local player's header and the comparison, in that order.
    void setupSectionDataSource(const Ref<LDSectionArrayDataSource>& dataSource) override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    std::string title() const override;
    void updateStatusWithError(const Ref<SysError>& error) override;
    void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) override;
    /// 20 above the first section, none above the others.
    std::optional<double> tableViewHeightForHeaderInSection(const Ref<SysTableView>& tableView,
                                                            std::size_t section) override;

    /// The theme's compare check mark, fetched once.
    const Ref<SysImage>& compositeCheckMark();
    void setCompositeCheckMark(Ref<SysImage> image) { _compositeCheckMark = std::move(image); }
    const Ref<LDGameRecord>& friendRecord() const { return _friendRecord; }
    void setFriendRecord(Ref<LDGameRecord> record) { _friendRecord = std::move(record); }
    const std::vector<Ref<LDAchievement>>& friendAchievements() const { return _friendAchievements; }
    void setFriendAchievements(std::vector<Ref<LDAchievement>> achievements) {
        _friendAchievements = std::move(achievements);
    }
    const Ref<LDAchievementCompareViewSectionDataSource>& achievementCompareViewSection() const {
        return _achievementCompareViewSection;
    }
    const Ref<LDAchievementCompareHeaderDataSourceSection>& achievementCompareMeHeaderViewSection() const {
        return _achievementCompareMeHeaderViewSection;
    }
    const Ref<LDAchievementCompareHeaderDataSourceSection>& achievementCompareFriendHeaderViewSection() const {
        return _achievementCompareFriendHeaderViewSection;
    }

private:
    Ref<SysImage> _compositeCheckMark;
    Ref<LDGameRecord> _friendRecord;
    std::vector<Ref<LDAchievement>> _friendAchievements;
    Ref<LDAchievementCompareViewSectionDataSource> _achievementCompareViewSection;
    Ref<LDAchievementCompareHeaderDataSourceSection> _achievementCompareMeHeaderViewSection;
    Ref<LDAchievementCompareHeaderDataSourceSection> _achievementCompareFriendHeaderViewSection;
    /// The points on the header rows' tokens are in the display face, which is there only while held.
    LDDisplayFontHold _displayFont;
};

} // namespace ludora
