#pragma once

#include "ludora/screens/achievements/LDAchievementSectionDataSource.h"

namespace ludora {

/// The comparison's rows: one for every achievement of the game, as the local player sees it, with a
/// check mark for each player who has completed it.
class LDAchievementCompareViewSectionDataSource : public LDAchievementSectionDataSource {
public:
    void updateStatusWithError(const Ref<SysError>& error) override;
    /// The record refresh, the descriptions and both players' achievements; the handler gets the first error.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override;

    int columnCountInTableView(const Ref<LDTableView>&) override { return 1; }
    int sectionContentRowCountInTableView(const Ref<LDTableView>& table) override {
        return sectionItemCountInTableView(table);
    }
    std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>&) override { return "AchievementCompareCell"; }
    Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                 const Ref<SysObject>& item) override;
    Ref<SysView> sectionHeaderViewInTableView(const Ref<LDTableView>& table) override;
    /// Whether the section's header is the one with the two columns' labels: while there are rows,
    /// except on a tablet inside the service's own application, which titles the rows in a row instead.
    bool showsColumnHeaderInTableView(const Ref<LDTableView>& table);

    std::string title() const;
    /// The theme's compare check mark, fetched once.
    const Ref<SysImage>& compositeCheckMark();
    void setCompositeCheckMark(Ref<SysImage> image) { _compositeCheckMark = std::move(image); }
    const Ref<LDGameRecord>& friendRecord() const { return _friendRecord; }
    void setFriendRecord(Ref<LDGameRecord> record) { _friendRecord = std::move(record); }
    const std::vector<Ref<LDAchievement>>& friendAchievements() const { return _friendAchievements; }
    void setFriendAchievements(std::vector<Ref<LDAchievement>> achievements) {
        _friendAchievements = std::move(achievements);
    }

private:
    Ref<LDGameRecord> _friendRecord;
    std::vector<Ref<LDAchievement>> _friendAchievements;
    Ref<SysImage> _compositeCheckMark;
};

} // namespace ludora
