#pragma once

#include "ludora/tables/LDTableViewControllerV2.h"

#include <functional>
#include <vector>

namespace ludora {

class LDAchievement;
class LDAchievementDescription;
class LDAchievementSectionDataSource;
class LDGameRecord;
class LDSectionArrayDataSource;
class LDTableViewCell;
class SysBarButtonItem;
class SysImage;

/// The table of the achievement screen: the game's detail header with its rating stars (when asked for)
/// over the achievements of the local player. A content update refreshes the record and the sections
/// together and reloads once both have finished.
class LDAchievementViewControllerPrivate : public LDTableViewControllerV2 {
public:
    using ImageHandler = std::function<void(const Ref<SysImage>& image)>;

    explicit LDAchievementViewControllerPrivate(Ref<LDGameRecord> gameRecord);

    /// Makes the sections into `dataSource` and makes it the controller's own.
    virtual void setupSectionDataSource(const Ref<LDSectionArrayDataSource>& dataSource);

    void loadView() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    /// Rows go side by side as the table's width allows, so a new width (the form sheet settling in
    /// after an animated presentation, a turn) lays the rows out again.
    void viewDidLayoutSubviews() override;
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                           double duration) override;
    std::string title() const override;
    /// Turns with its screen, which turns every way.
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }

    /// 20 on the tablet, else 0.
    std::optional<double> marginForTableView(const Ref<SysTableView>& table) override;
    bool isPlayButtonVisible() const { return _playButtonVisible; }
    void setPlayButtonVisible(bool visible);
    /// Opens the record's game, when it names one.
    virtual void playTapped();
    /// Reloads the rows; for a sign-in notice.
    void localPlayerDidAuthenticate(const SysNotification& notification);
    virtual void updateStatusWithError(const Ref<SysError>& error);

    void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) override;
    void _ldResetContents() override;

    /// The token of the record's game's image source.
    Ref<SysImage> tokenImageForAchievementWithCompletionHandler(const Ref<LDAchievementDescription>& description,
                                                                ImageHandler handler);

    const Ref<LDGameRecord>& gameRecord() const { return _gameRecord; }
    void setGameRecord(Ref<LDGameRecord> record) { _gameRecord = std::move(record); }
    const std::vector<Ref<LDAchievement>>& achievements() const { return _achievements; }
    void setAchievements(std::vector<Ref<LDAchievement>> achievements) { _achievements = std::move(achievements); }
    const Ref<LDTableViewCell>& detailHeaderCell() const { return _detailHeaderCell; }
    void setDetailHeaderCell(Ref<LDTableViewCell> cell) { _detailHeaderCell = std::move(cell); }
    bool showRatingControl() const { return _showRatingControl; }
    void setShowRatingControl(bool show) { _showRatingControl = show; }
    const Ref<LDAchievementSectionDataSource>& achievementViewSection() const { return _achievementViewSection; }
    void setAchievementViewSection(Ref<LDAchievementSectionDataSource> section) {
        _achievementViewSection = std::move(section);
    }

protected:
    /// Opens the game of `record` and counts it.
    static void playGameOfRecord(const Ref<LDGameRecord>& record);
    /// The Play button for the right side of the navigation item.
    Ref<SysBarButtonItem> makePlayButton();
    /// Runs the record refresh beside the data source's, for `records`; the handler gets the first error.
    void updateContentsForRecords(std::vector<Ref<LDGameRecord>> records, ErrorHandler handler);

private:
    std::vector<Ref<LDAchievement>> _achievements;
    bool _playButtonVisible = false;
    Ref<LDGameRecord> _gameRecord;
    Ref<LDTableViewCell> _detailHeaderCell;
    bool _showRatingControl = false;
    Ref<LDAchievementSectionDataSource> _achievementViewSection;
    /// The table's width when the rows were last laid out for it.
    double _laidOutTableWidth = 0;
};

} // namespace ludora
