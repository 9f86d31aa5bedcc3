#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLeaderboardQuery.h"
#include "ludora/screens/leaderboards/LDLeaderboardScreenFields.h"
#include "ludora/tables/LDTableViewControllerV2.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDGame;
class LDLeaderboardDataSource;
class LDLeaderboardViewController;
class LDLeaderboardViewControllerDelegate;
class LDLeaderboardViewControllerPrivateDelegate;
class LDPlayer;
class LDUITheme;
class SysSegmentedControl;

/// The key of the remembered time scope among the application's user defaults.
inline constexpr const char* LDLeaderboardTimeScopeKey = "LDLeaderboardTimeScopeKey";

/// The right button of the leaderboard table's navigation bar.
enum class LDLeaderboardNavbarStyle : std::int32_t {
    none = 0,
    done = 1,
    play = 2,
};

/// The leaderboard table: it owns the screen's game, player, category and time
/// scope, makes the data source for them (taking it from the data-source cache
/// inside the service's own application), loads the scores when a setting
/// changes or the content update asks, and remembers the chosen scope across
/// launches. It is the loading delegate of every leaderboard on the screen.
class LDAbstractLeaderboardViewController : public LDTableViewControllerV2,
                                            public LDLeaderboardScreenFields,
                                            public LDLeaderboardDelegate {
public:
    static inline const SysAction<> donePressedAction{"donePressed:"};
    static inline const SysAction<> playTappedAction{"playTapped"};
    static inline const SysAction<Ref<SysSegmentedControl>> timeFilterChangedAction{
        "_timeFilterSegmentedControlChanged:"};

    explicit LDAbstractLeaderboardViewController(Ref<LDGame> game);
    void didConstruct() override;
    ~LDAbstractLeaderboardViewController() override;

    /// The data source kind this table makes.
    virtual Ref<LDLeaderboardDataSource> makeDataSource() const;
    /// A fresh or cached data source for the current settings; none without game,
    /// player or category.
    void prepareDataSource() override;

    /// A new game starts on its default category and the remembered scope.
    void setGame(Ref<LDGame> game) override;
    const std::optional<std::string>& categoryID() const { return _categoryID; }
    void setCategoryID(std::optional<std::string> categoryID);
    LDLeaderboardTimeScope timeScope() const { return _timeScope; }
    virtual void setTimeScope(LDLeaderboardTimeScope scope);
    /// Stores what changed (a new scope is also remembered), then makes the data
    /// source again and reloads; nothing when neither changed.
    void setCategoryIDTimeScope(std::optional<std::string> categoryID, LDLeaderboardTimeScope scope);
    const Ref<LDUITheme>& theme() const { return _theme; }
    bool allowsFriendSelection() const { return _allowsFriendSelection; }
    void setAllowsFriendSelection(bool allows) { _allowsFriendSelection = allows; }
    bool translucentNavBar() const { return _translucentNavBar; }
    void setTranslucentNavBar(bool translucent) { _translucentNavBar = translucent; }
    const std::optional<std::string>& localizedLeaderboardTitle() const { return _localizedLeaderboardTitle; }
    void setLocalizedLeaderboardTitle(std::optional<std::string> title) {
        _localizedLeaderboardTitle = std::move(title);
    }

    const Ref<LDLeaderboardDataSource>& leaderboardDataSource() const { return _leaderboardDataSource; }
    void setLeaderboardDataSource(Ref<LDLeaderboardDataSource> dataSource);

    /// Not owned.
    std::shared_ptr<LDLeaderboardViewControllerPrivateDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<LDLeaderboardViewControllerPrivateDelegate>& delegate) {
        _delegate = delegate;
    }

    LDLeaderboardNavbarStyle navbarStyle() const { return _navbarStyle; }
    void setNavbarStyle(LDLeaderboardNavbarStyle style);
    void updateNavbarButtons();

    const Ref<SysView>& scopeControlContainer() const { return _scopeControlContainer; }
    void setScopeControlContainer(Ref<SysView> view) { _scopeControlContainer = std::move(view); }
    const Ref<SysSegmentedControl>& portraitScopeControl() const { return _portraitScopeControl; }
    void setPortraitScopeControl(Ref<SysSegmentedControl> control) { _portraitScopeControl = std::move(control); }
    const Ref<SysSegmentedControl>& landscapeScopeControl() const { return _landscapeScopeControl; }
    void setLandscapeScopeControl(Ref<SysSegmentedControl> control) { _landscapeScopeControl = std::move(control); }

    /// The game detail header's subtitle: the board's own title, else
    /// `localizedLeaderboardTitle`.
    void updateCategorySubtitle();
    /// Refreshes the data source and reloads; the handler gets the refresh's
    /// error, or none at once when there is nothing to refresh.
    void reloadScoresWithCompletionHandlerAndError(ErrorHandler handler);

    void leaderboardDidBeginLoading(const Ref<LDLeaderboard>& leaderboard) override;
    void leaderboardDidFinishLoading(const Ref<LDLeaderboard>& leaderboard) override;

    void _ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) override;
    /// Drops the category (and with it the data source), then the base's reset.
    void _ldResetContents() override;
    /// Once signed in, the table takes the running game and loads.
    void authenticatedStatusChanged();

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                           double duration) override;
    /// The table's side margin: 20 on the tablet, none on the handset.
    std::optional<double> marginForTableView(const Ref<SysTableView>& tableView) override;
    /// Moves the portrait scope control's container while it stands in the
    /// controller's view.
    void layoutSubviewsForOrientation(SysInterfaceOrientation orientation);
    /// Makes the scope controls with the three titles.
    void setupScopeContainer(const std::vector<std::string>& titles);

    void donePressed();
    void playTapped();
    void _timeFilterSegmentedControlChanged(const Ref<SysSegmentedControl>& control);

    /// The remembered scope; all time when none is stored.
    static LDLeaderboardTimeScope storedTimeScope();

protected:
    /// Waits for the next sign-in notice, once.
    void observeSignIn();
    void stopObservingSignIn() { _signInSubscription = SysSubscription(); }

private:
    std::optional<std::string> _categoryID;
    LDLeaderboardTimeScope _timeScope = LDLeaderboardTimeScope::AllTime;
    Ref<SysView> _scopeControlContainer;
    Ref<SysSegmentedControl> _portraitScopeControl;
    Ref<SysSegmentedControl> _landscapeScopeControl;
    Ref<LDLeaderboardDataSource> _leaderboardDataSource;
    std::weak_ptr<LDLeaderboardViewControllerPrivateDelegate> _delegate;
    Ref<LDUITheme> _theme;
    bool _allowsFriendSelection = false;
    bool _translucentNavBar = false;
    LDLeaderboardNavbarStyle _navbarStyle = LDLeaderboardNavbarStyle::none;
    std::optional<std::string> _localizedLeaderboardTitle;
    SysSubscription _signInSubscription;
};

} // namespace ludora
