#pragma once

#include "ludora/host/base/SysCache.h"
#include "ludora/tables/LDTableViewControllerDataSource.h"
#include "ludora/tables/LDTitledTableSection.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ludora {

class LDAchievement;
class LDAchievementCellContent;
class LDAchievementDescription;
class LDBackgroundView;
class LDGameRecord;
class LDTableViewCell;
class SysImage;

/// The rows of one player's achievements in one game: one row for each description that is not hidden
/// or that the player has begun, titled with the earned count and points. It loads the player's record,
/// the game's descriptions and the player's achievements together, and can also stand alone as the data
/// source of a table of one section.
class LDAchievementSectionDataSource : public LDTitledTableSection, public LDTableViewControllerDataSource {
public:
    using ErrorHandler = LDTableSection::ErrorHandler;
    using ImageHandler = std::function<void(const Ref<SysImage>& image)>;

    LDAchievementSectionDataSource();

    /// The status behind the rows: none while there are rows, else why there are none.
    virtual void updateStatusWithError(const Ref<SysError>& error);
    /// The three loads; the rows change once all have finished. The handler gets the first error, later,
    /// on the main queue.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override;
    void tableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>& table,
                                                const Ref<LDBackgroundView>& statusView) override;
    void tableViewUpdateStatusViewAfterLoadingWithError(const Ref<LDTableView>& table,
                                                        const Ref<LDBackgroundView>& statusView,
                                                        const Ref<SysError>& error) override;
    void tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(const Ref<LDTableView>& table,
                                                                           const std::vector<SysIndexPath>& paths,
                                                                           std::function<void()> handler) override {
        LDTitledTableSection::tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, paths,
                                                                                                std::move(handler));
    }

    int sectionItemCountInTableView(const Ref<LDTableView>& table) override;
    Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>& table, int index) override;
    double tableViewHeightForContentRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>& table) override;
    Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                 const Ref<SysObject>& item) override;
    double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> currentSectionHeaderTitleInTableView(const Ref<LDTableView>& table) override;
    std::optional<std::string> currentSectionHeaderSecondaryTitleInTableView(const Ref<LDTableView>& table) override;
    void tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table, const Ref<LDTableViewCell>& cell,
                                                const SysIndexPath& path) override;

    // As a data source of its own.
    int numberOfSectionsInTableView(const Ref<LDTableView>&) override { return 1; }
    Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>& table, int index) override;

    /// What shows while the pie of that progress renders: the empty track, or the finished pie from the
    /// shared cache (then the handler is not called).
    Ref<SysImage> progressImageForAchievementWithCompletionHandler(const Ref<LDAchievement>& achievement,
                                                                   ImageHandler handler);
    /// The token as its image source has it now; a later rendering goes to the handler.
    Ref<SysImage> tokenImageForAchievementWithCompletionHandler(const Ref<LDAchievementDescription>& description,
                                                                ImageHandler handler);
    /// A new row in the tablet's look.
    Ref<LDAchievementCellContent> achievementCellContentViewForPadIdiom();

    /// The shared cache of rendered pies, keyed by the percentage alone.
    static const Ref<SysCache>& progressImageCache();

    const Ref<LDGameRecord>& gameRecord() const { return _gameRecord; }
    void setGameRecord(Ref<LDGameRecord> record) { _gameRecord = std::move(record); }
    const std::vector<Ref<LDAchievement>>& achievements() const { return _achievements; }
    void setAchievements(std::vector<Ref<LDAchievement>> achievements) { _achievements = std::move(achievements); }
    const Ref<LDTableViewCell>& detailHeaderCell() const { return _detailHeaderCell; }
    void setDetailHeaderCell(Ref<LDTableViewCell> cell) { _detailHeaderCell = std::move(cell); }
    const Ref<LDBackgroundView>& bgView() const { return _bgView; }
    void setBgView(Ref<LDBackgroundView> view) { _bgView = std::move(view); }
    bool isInFormSheet() const { return _isInFormSheet; }
    void setIsInFormSheet(bool inFormSheet) { _isInFormSheet = inFormSheet; }
    bool useLargeIcons() const { return _useLargeIcons; }
    void setUseLargeIcons(bool large) { _useLargeIcons = large; }
    using DescriptionLookup = std::map<std::string, Ref<LDAchievementDescription>>;
    const DescriptionLookup& achievementDescriptionsLookup() const { return _achievementDescriptionsLookup; }
    void setAchievementDescriptionsLookup(DescriptionLookup lookup) {
        _achievementDescriptionsLookup = std::move(lookup);
    }
    /// The description of an achievement's identifier, if loaded.
    Ref<LDAchievementDescription> descriptionForAchievement(const Ref<LDAchievement>& achievement) const;

protected:
    /// "ACHIEVEMENT_POINTS_" and the count's form, filled with the grouped points.
    static std::string pointsText(std::int64_t points);
    /// The record as a one-element list for a refresh, or none.
    static std::vector<Ref<LDGameRecord>> recordList(std::initializer_list<Ref<LDGameRecord>> records);
    /// Shows an image that arrives late only while `contents` still shows `identifier`.
    static ImageHandler imageSetterFor(const Ref<LDAchievementCellContent>& contents,
                                       const std::optional<std::string>& identifier);
    /// The status text for no rows.
    static void showStatusWithError(const Ref<LDBackgroundView>& view, bool hasRows, const Ref<SysError>& error);
    /// The descriptions by identifier.
    static DescriptionLookup lookupOf(const std::vector<Ref<LDAchievementDescription>>& descriptions);
    /// The end of a refresh once every load has answered: loading stops, the status shows the first failure of
    /// any load, and `handler` hears it later on the main queue.
    void endRefresh(const Ref<SysError>& firstError, const ErrorHandler& handler);

private:
    Ref<LDGameRecord> _gameRecord;
    std::vector<Ref<LDAchievement>> _achievements;
    Ref<LDTableViewCell> _detailHeaderCell;
    Ref<LDBackgroundView> _bgView;
    bool _isInFormSheet = false;
    bool _useLargeIcons = false;
    DescriptionLookup _achievementDescriptionsLookup;
};

} // namespace ludora
