#pragma once

#include "ludora/host/ui/SysAction.h"
#include "ludora/screens/leaderboards/LDLeaderboardScreenFields.h"
#include "ludora/tables/LDContentRefresh.h"
#include "ludora/tables/LDTableViewController.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDGame;
class LDLeaderboardCategory;
class LDLeaderboardCategoryPopoverDelegate;
class LDLeaderboardViewController;
class LDLeaderboardViewControllerDelegate;
class LDLeaderboardViewControllerPrivate;
class LDMultilineCellContentView;
class LDPlayer;
class SysImage;

/// The right button of the category list's navigation bar.
enum class LDCategoryListNavbarStyle : std::int32_t {
    none = 0,
    /// Whatever stands there goes.
    remove = 1,
    /// Play, which opens the game.
    play = 2,
};

/// The list of a game's leaderboards: an overall row of its own when the game has an aggregate
/// leaderboard, then a row per category with its icon, title, the player's rank among friends and
/// overall. Inside the leaderboard screen a tap opens that board; in a popover the chosen row stays
/// selected and the popover delegate hears of it instead. The categories load with each content update;
/// a load without categories keeps the list it had and shows why in the status area.
class LDLeaderboardCategoryViewController : public LDTableViewController,
                                            public LDLeaderboardScreenFields,
                                            public LDContentRefresh {
public:
    static inline const SysAction<> donePressedAction{"donePressed:"};
    static inline const SysAction<> playTappedAction{"playTapped"};

    /// Without a player the list gets a Done button.
    LDLeaderboardCategoryViewController(Ref<LDGame> game, Ref<LDPlayer> player);
    void didConstruct() override;

    bool hasAggregate() const { return _hasAggregate; }
    void setHasAggregate(bool has) { _hasAggregate = has; }
    const std::vector<Ref<LDLeaderboardCategory>>& categories() const { return _categories; }
    void setCategories(std::vector<Ref<LDLeaderboardCategory>> categories) { _categories = std::move(categories); }
    const Ref<LDLeaderboardCategory>& aggregateCategory() const { return _aggregateCategory; }
    void setAggregateCategory(Ref<LDLeaderboardCategory> category) { _aggregateCategory = std::move(category); }

    /// The screen the list belongs to; not owned.
    Ref<LDLeaderboardViewController> publicLeaderboard() const { return _publicLeaderboard.lock(); }
    void setPublicLeaderboard(const Ref<LDLeaderboardViewController>& screen) { _publicLeaderboard = screen; }
    /// The board a tap opens: the screen's own table, else one made for the list's game, on first use.
    const Ref<LDLeaderboardViewControllerPrivate>& privateLeaderboard();

    bool isInPopover() const { return _isInPopover; }
    void setIsInPopover(bool inPopover) { _isInPopover = inPopover; }
    /// Told of taps in a popover; not owned.
    std::shared_ptr<LDLeaderboardCategoryPopoverDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<LDLeaderboardCategoryPopoverDelegate>& delegate) { _delegate = delegate; }
    /// The category kept selected in a popover; none selects the first row.
    const std::optional<std::string>& selectedCategoryID() const { return _selectedCategoryID; }
    void setSelectedCategoryID(std::optional<std::string> identifier) { _selectedCategoryID = std::move(identifier); }

    LDCategoryListNavbarStyle navbarStyle() const { return _navbarStyle; }
    void setNavbarStyle(LDCategoryListNavbarStyle style);
    void updateNavbarButtons();

    void donePressed();
    /// Opens the game when it names its application.
    void playTapped();
    /// In a popover, selects the row of `selectedCategoryID`.
    void updateSelection();

    /// The category's icon as it can be shown now; a loaded one comes later to `handler`.
    Ref<SysImage> tokenImageCategoryWithCompletionHandler(const Ref<LDLeaderboardCategory>& category,
                                                          std::function<void(const Ref<SysImage>&)> handler);
    /// The friends line (0) and the rank line (2) of a row; none reads as an empty category.
    void configureCellContentsCategory(const Ref<LDMultilineCellContentView>& contents,
                                       const Ref<LDLeaderboardCategory>& category);

    void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) override;
    /// Forgets the selected category, then does what every controller does.
    void _ldResetContents() override;

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }

    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>& tableView) override;
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& tableView, std::size_t section) override;
    std::optional<double> tableViewHeightForHeaderInSection(const Ref<SysTableView>& tableView,
                                                            std::size_t section) override;
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                         const SysIndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& tableView, const SysIndexPath& path) override;

private:
    bool isOverallRow(const SysIndexPath& path) const { return _hasAggregate && path.section() == 0; }
    void categoriesDidLoad(const std::optional<std::vector<Ref<LDLeaderboardCategory>>>& categories,
                           const Ref<LDLeaderboardCategory>& aggregate, const Ref<SysError>& error,
                           ErrorHandler handler);

    bool _hasAggregate = false;
    std::vector<Ref<LDLeaderboardCategory>> _categories;
    Ref<LDLeaderboardCategory> _aggregateCategory;
    Ref<LDLeaderboardViewControllerPrivate> _privateLeaderboard;
    WeakRef<LDLeaderboardViewController> _publicLeaderboard;
    bool _isInPopover = false;
    std::weak_ptr<LDLeaderboardCategoryPopoverDelegate> _delegate;
    std::optional<std::string> _selectedCategoryID;
    LDCategoryListNavbarStyle _navbarStyle = LDCategoryListNavbarStyle::none;
};

} // namespace ludora
