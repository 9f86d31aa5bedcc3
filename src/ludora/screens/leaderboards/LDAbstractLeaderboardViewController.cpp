/*
 * Keeps a leaderboard table's settings and its data source in step. The setters for game, category
 * and scope meet in setCategoryIDTimeScope, which stores the values, calls prepareDataSource and,
 * once the view is loaded, reloads the scores. Content updates reach the same reload when the
 * local player is signed in; until then a single subscription waits, and
 * authenticatedStatusChanged carries on from there. didConstruct has to run first, because it
 * fills the player, category, theme and scope that the rest reads. The time scope also lives in
 * the user defaults, so it outlasts the screen.
 */
#include "ludora/screens/leaderboards/LDAbstractLeaderboardViewController.h"

#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/controls/LDLabel.h"
#include "ludora/controls/LDRatingHeaderControl.h"
#include "ludora/controls/LDSegmentedControlAdditions.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysUserDefaults.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysSegmentedControl.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/leaderboards/DataSourceCache.h"
#include "ludora/screens/leaderboards/LDLeaderboardDataSource.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerDelegate.h"
#include "ludora/tables/LDGameDetailHeaderSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDViewControllerAdditions.h"

#include <cmath>

namespace ludora {

namespace {

/// The game detail header of a data source, when it has made one.
Ref<LDGameDetailHeaderView> headerViewOf(const Ref<LDLeaderboardDataSource>& dataSource) {
    // Null when there is no source or its header section has not been made, so callers need a
    // single check.
    if (!dataSource || !dataSource->gameDetailHeaderSection())
        return nullptr;
    return dataSource->gameDetailHeaderSection()->headerView();
}

/// What the header showed moves to the header of a data source that replaces
/// it.
void carryHeaderState(const Ref<LDLeaderboardDataSource>& from, const Ref<LDLeaderboardDataSource>& to) {
    // Copies the texts, icon and rating so that the header does not fall back to blank while the
    // new source loads. With no old source, as on the first call, there is nothing to copy. Each
    // part is checked by itself since a header may lack some of them.
    Ref<LDGameDetailHeaderView> old = headerViewOf(from);
    Ref<LDGameDetailHeaderView> now = headerViewOf(to);
    if (!old || !now)
        return;
    // The subtitle names the category's board, so it moves only when both sources have the same
    // category; otherwise the old board's title would stand over the new scores.
    if (from->categoryID() == to->categoryID() && old->subtitleView() && now->subtitleView())
        now->subtitleView()->setText(old->subtitleView()->text());
    if (old->iconView() && now->iconView())
        now->iconView()->setImage(old->iconView()->image());
    if (old->titleView() && now->titleView())
        now->titleView()->setText(old->titleView()->text());
    if (old->ratingControl() && now->ratingControl())
        now->ratingControl()->setValue(old->ratingControl()->value());
}

} // namespace

LDAbstractLeaderboardViewController::LDAbstractLeaderboardViewController(Ref<LDGame> game)
    : LDTableViewControllerV2(SysTableViewStyle::grouped)
    , LDLeaderboardScreenFields(std::move(game), nullptr) {}

// The category and theme both follow from the game the constructor stored. Without a game there is
// no category, and prepareDataSource then makes no source.
void LDAbstractLeaderboardViewController::didConstruct() {
    LDTableViewControllerV2::didConstruct();
    _player = LDLocalPlayer::localPlayer();
    _categoryID = _game ? _game->defaultCategory() : std::nullopt;
    _theme = LDUITheme::themeForGame(_game);
    // A missing theme is logged and the screen goes on, so later uses of `_theme` have to cope
    // with null, as setupScopeContainer does for its background image.
    if (!_theme)
        LD_LOG(LDLogBitError, "self.theme shouldn't be nil here");
    _allowsFriendSelection = LDGame::isArenet();
    _timeScope = storedTimeScope();
    setTitle(LDLocalizedString("LEADERBOARD_DEFAULT_TITLE"));
    setShouldDelayTableReloadForDeselectAnimation(true);
    // These handlers capture a bare `this`, so they must not outlive the controller.
    handleAction(donePressedAction, std::function<void()>([this] { donePressed(); }));
    handleAction(playTappedAction, std::function<void()>([this] { playTapped(); }));
    handleAction(timeFilterChangedAction,
                 std::function<void(Ref<SysSegmentedControl>)>(
                     [this](Ref<SysSegmentedControl> control) { _timeFilterSegmentedControlChanged(control); }));
}

LDAbstractLeaderboardViewController::~LDAbstractLeaderboardViewController() = default;

// Accepts only a stored number from 0 to 2. A missing value, another type or a number such as 3
// gives all time, so the cast below cannot produce a scope outside that range.
LDLeaderboardTimeScope LDAbstractLeaderboardViewController::storedTimeScope() {
    std::optional<SysValue> stored = SysUserDefaults::standard().objectForKey(LDLeaderboardTimeScopeKey);
    if (!stored || !stored->isNumber())
        return LDLeaderboardTimeScope::AllTime;
    std::int64_t value = stored->int64Value();
    if (value < 0 || value > 2)
        return LDLeaderboardTimeScope::AllTime;
    return LDLeaderboardTimeScope(value);
}

// A subclass overrides this to supply its own kind of source; prepareDataSource sets it up either
// way.
Ref<LDLeaderboardDataSource> LDAbstractLeaderboardViewController::makeDataSource() const {
    return make<LDLeaderboardDataSource>();
}

// The data source

void LDAbstractLeaderboardViewController::setLeaderboardDataSource(Ref<LDLeaderboardDataSource> dataSource) {
    _leaderboardDataSource = std::move(dataSource);
}

// Settles which source the table shows and sets both `_leaderboardDataSource` and the base's
// section data source to it. When the settings cannot name a board, both become null together.
void LDAbstractLeaderboardViewController::prepareDataSource() {
    // A game with an aggregate leaderboard shows it for no category; it is never
    // cached.
    bool aggregate = !_categoryID && _game && _game->gameInfo().hasAggregateLeaderboard;
    if (!_game || !_player || (!_categoryID && !aggregate)) {
        _leaderboardDataSource = nullptr;
        setSectionDataSource(nullptr);
        return;
    }
    Ref<LDLeaderboardDataSource> old = _leaderboardDataSource;
    // Compares the old source with the current settings, including the player and the scope.
    bool same = old && old->game() == _game && old->player() == _player && old->categoryID() == _categoryID &&
                old->timeScope() == _timeScope;
    Ref<LDLeaderboardDataSource> next;
    std::optional<std::string> key;
    // The cache is used only after a change of settings, inside the service's own application and
    // with a category. In the other cases `key` stays empty, so the source made below is not
    // stored either.
    if (!same && LDGame::isArenet() && _categoryID) {
        key = DataSourceCache::cacheKeyForLeaderboardWithGamePlayerCagetoryIDTimeScopePlayerScope(
            _game, _player, _categoryID, std::int32_t(_timeScope), 0);
        next = DataSourceCache::leaderboardCache().objectForKey<LDLeaderboardDataSource>(*key);
        // The ribbon of a cached source may still show the scope whose tap replaced
        // it.
        if (next)
            next->setTimeScope(_timeScope);
    }
    if (!next) {
        // All settings go in before prepareSections, which builds the sections from a source that
        // is already set up.
        next = makeDataSource();
        next->setGame(_game);
        next->setPlayer(_player);
        next->setCategoryID(_categoryID);
        next->setAllowsFriendSelection(_allowsFriendSelection);
        next->setTimeScope(_timeScope);
        carryHeaderState(old, next);
        next->prepareSections();
        // `key` is set only when the lookup above was tried and missed, so the new source is
        // stored under the very key that the next lookup will use.
        if (key)
            DataSourceCache::leaderboardCache().setObjectForKey(next, *key);
    }
    _leaderboardDataSource = next;
    setSectionDataSource(next);
    // Set for cached sources too: the cache is shared, so one may have last served another
    // controller and must now report to this one.
    next->setLeaderboardDelegate(std::dynamic_pointer_cast<LDLeaderboardDelegate>(self<SysObject>()));
}

// Settings

void LDAbstractLeaderboardViewController::setGame(Ref<LDGame> game) {
    if (game != _game)
        _game = std::move(game);
    setCategoryIDTimeScope(_game ? _game->defaultCategory() : std::nullopt, storedTimeScope());
}

void LDAbstractLeaderboardViewController::setTimeScope(LDLeaderboardTimeScope scope) {
    if (scope != _timeScope)
        setCategoryIDTimeScope(_categoryID, scope);
}

void LDAbstractLeaderboardViewController::setCategoryID(std::optional<std::string> categoryID) {
    if (categoryID != _categoryID)
        setCategoryIDTimeScope(std::move(categoryID), _timeScope);
}

// Takes both values at once so that changing the two together makes one source and one reload
// instead of two.
void LDAbstractLeaderboardViewController::setCategoryIDTimeScope(std::optional<std::string> categoryID,
                                                                 LDLeaderboardTimeScope scope) {
    bool changed = false;
    if (categoryID != _categoryID) {
        _categoryID = std::move(categoryID);
        changed = true;
    }
    if (scope != _timeScope) {
        _timeScope = scope;
        SysUserDefaults& defaults = SysUserDefaults::standard();
        // Only a changed scope is written to the defaults; a change of category alone leaves them
        // as they are.
        defaults.setObjectForKey(SysValue(std::int64_t(scope)), LDLeaderboardTimeScopeKey);
        defaults.synchronize();
        changed = true;
    }
    if (!changed)
        return;
    // The source is made even before the view is loaded, but the scores are not fetched then; the
    // first content update does that.
    prepareDataSource();
    if (isViewLoaded())
        reloadScoresWithCompletionHandlerAndError(nullptr);
}

// Takes the loaded board's own title first and `_localizedLeaderboardTitle` second. With neither,
// the header keeps the subtitle it has, which may be the one carried over from the previous
// source.
void LDAbstractLeaderboardViewController::updateCategorySubtitle() {
    Ref<LDGameDetailHeaderView> header = headerViewOf(_leaderboardDataSource);
    if (!header)
        return;
    std::optional<std::string> title;
    if (const Ref<LDLeaderboardSection>& global = _leaderboardDataSource->globalSection())
        if (const Ref<LDSparseLeaderboard>& board = global->globalLeaderboard())
            title = board->title();
    if (!title)
        title = _localizedLeaderboardTitle;
    if (title)
        header->setSubtitleText(title);
}

// Loading

void LDAbstractLeaderboardViewController::reloadScoresWithCompletionHandlerAndError(ErrorHandler handler) {
    if (SysApplication::isDrawingLaunchSnapshot())
        return;
    // The source may not have been made yet when an update arrives before viewDidLoad, so it is
    // made on demand.
    if (!sectionDataSource())
        prepareDataSource();
    Ref<LDLeaderboardDataSource> dataSource = _leaderboardDataSource;
    if (!dataSource) {
        // Nothing to refresh: the update still ends.
        if (handler)
            handler(nullptr);
        return;
    }
    // Called before the refresh to show the title known so far, and again after it, when the board
    // may have brought its own.
    updateCategorySubtitle();
    Ref<LDAbstractLeaderboardViewController> me = self<LDAbstractLeaderboardViewController>();
    // The strong reference `me` keeps the controller alive until the refresh ends. The table is
    // reloaded on failure as well, and only then does the caller's handler get the error. The
    // lambda is mutable because it moves the handler out before calling it.
    dataSource->refreshDataWithCompletionHandlerAndError(
        [me, handler = std::move(handler)](const Ref<SysError>& error) mutable {
            me->reloadTableData();
            me->updateCategorySubtitle();
            if (ErrorHandler done = std::move(handler))
                done(error);
        });
}

// A board may report after its source was dropped, for instance by viewDidUnload, so both loading
// callbacks check for null.
void LDAbstractLeaderboardViewController::leaderboardDidBeginLoading(const Ref<LDLeaderboard>& leaderboard) {
    if (_leaderboardDataSource)
        _leaderboardDataSource->tableViewUpdateStatusForLeaderboard(ldTableView(), leaderboard);
}

void LDAbstractLeaderboardViewController::leaderboardDidFinishLoading(const Ref<LDLeaderboard>&) {
    if (_leaderboardDataSource)
        _leaderboardDataSource->setLoadingState(2);
}

// The subscription belongs to the controller, so its handler holds only a weak reference and does
// not keep the controller alive. Assigning the member replaces an earlier subscription, so
// repeated updates while signed out leave just one.
void LDAbstractLeaderboardViewController::observeSignIn() {
    WeakRef<LDAbstractLeaderboardViewController> weak = self<LDAbstractLeaderboardViewController>();
    _signInSubscription = SysNotificationCenter::defaultCenter().addObserver(
        LDPlayerAuthenticationDidChangeNotificationName, LDLocalPlayer::localPlayer().get(),
        [weak](const SysNotification&) {
            if (auto me = weak.lock())
                me->authenticatedStatusChanged();
        });
}

void LDAbstractLeaderboardViewController::_ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) {
    if (SysApplication::isDrawingLaunchSnapshot())
        return;
    // Being signed out is no error: the update ends at once with none, and the load follows from
    // authenticatedStatusChanged.
    if (!LDLocalPlayer::localPlayer()->isAuthenticated()) {
        observeSignIn();
        if (handler)
            handler(nullptr);
        return;
    }
    reloadScoresWithCompletionHandlerAndError(std::move(handler));
}

// Ends the wait first, so one notice is handled per wait. If the player is still signed out,
// nothing loads, and the next content update subscribes again.
void LDAbstractLeaderboardViewController::authenticatedStatusChanged() {
    stopObservingSignIn();
    if (!LDLocalPlayer::localPlayer()->isAuthenticated())
        return;
    // Sign-in fills the game object the table already holds, so its category is
    // taken here.
    Ref<LDGame> current = LDGame::currentGame();
    // Setting the field directly means that setGame below finds the category unchanged and, with
    // an unchanged scope too, makes no new source. The check after it covers that case by
    // comparing the category of the source itself.
    if (!_categoryID && current)
        _categoryID = current->defaultCategory();
    setGame(current);
    // A data source made while signed out (the aggregate board of no category) does not show the category
    // taken now.
    if (_leaderboardDataSource && _leaderboardDataSource->categoryID() != _categoryID)
        prepareDataSource();
    reloadScoresWithCompletionHandlerAndError(nullptr);
}

void LDAbstractLeaderboardViewController::_ldResetContents() {
    // Dropped without a load: the next appearance starts afresh.
    _categoryID.reset();
    _leaderboardDataSource = nullptr;
    LDTableViewControllerV2::_ldResetContents();
}

// Bar buttons

void LDAbstractLeaderboardViewController::setNavbarStyle(LDLeaderboardNavbarStyle style) {
    _navbarStyle = style;
    updateNavbarButtons();
}

// Replaces the right button according to the style; any style other than done or play removes it.
void LDAbstractLeaderboardViewController::updateNavbarButtons() {
    switch (_navbarStyle) {
    case LDLeaderboardNavbarStyle::done:
        navigationItem()->setRightBarButtonItem(make<LDFocusedBarButtonItem>(
            LDLocalizedString("DONE_BUTTON_TITLE"), _theme, self<SysResponder>(), &donePressedAction));
        break;
    case LDLeaderboardNavbarStyle::play: {
        // The navigation item holds the button and the button holds this closure, so a strong
        // reference here would tie the controller to its own button.
        WeakRef<LDAbstractLeaderboardViewController> weak = self<LDAbstractLeaderboardViewController>();
        navigationItem()->setRightBarButtonItem(make<SysBarButtonItem>(
            LDLocalizedString("PLAY_BUTTON_TITLE"), SysBarButtonItemStyle::done, [weak](const Ref<SysBarButtonItem>&) {
                if (auto me = weak.lock())
                    me->playTapped();
            }));
        break;
    }
    default:
        navigationItem()->setRightBarButtonItem(nullptr);
        break;
    }
}

void LDAbstractLeaderboardViewController::donePressed() {
    if (auto delegate = leaderboardDelegate())
        delegate->leaderboardViewControllerDidFinish(controllerForDelegate());
}

void LDAbstractLeaderboardViewController::playTapped() {
    // Needs a bundle identifier that is present and not empty; otherwise nothing is launched and
    // the use is not counted.
    if (!_game || !_game->bundleIdentifier() || _game->bundleIdentifier()->empty())
        return;
    SysApplication::launchApplicationWithIdentifierSuspended(*_game->bundleIdentifier(), false);
    LDUsageCounters::increment("play.leaderboard");
}

// The segment's index is taken as the scope's number, so the order of the titles must match the
// values of LDLeaderboardTimeScope: segment 1 picks the scope with value 1.
void LDAbstractLeaderboardViewController::_timeFilterSegmentedControlChanged(const Ref<SysSegmentedControl>& control) {
    if (control)
        setTimeScope(LDLeaderboardTimeScope(control->selectedSegmentIndex()));
}

// The view

void LDAbstractLeaderboardViewController::viewDidLoad() {
    LDTableViewControllerV2::viewDidLoad();
    prepareDataSource();
}

// Releases the controls and the source along with the view; viewDidLoad makes the source again.
// The settings stay, so the table returns to the same board.
void LDAbstractLeaderboardViewController::viewDidUnload() {
    stopObservingSignIn();
    LDTableViewControllerV2::viewDidUnload();
    _scopeControlContainer = nullptr;
    _portraitScopeControl = nullptr;
    _landscapeScopeControl = nullptr;
    _leaderboardDataSource = nullptr;
    setSectionDataSource(nullptr);
}

void LDAbstractLeaderboardViewController::viewWillAppear(bool animated) {
    ldAdjustBackgroundForSplitPosition(self<SysViewController>());
    if (Ref<SysNavigationController> navigation = navigationController()) {
        // Remembers the bar's translucency before turning it off. viewWillDisappear puts this
        // value back, so the other screens on the same navigation controller keep their look.
        _translucentNavBar = navigation->navigationBar()->isTranslucent();
        navigation->navigationBar()->setTranslucent(false);
    }
    setCategoryIDTimeScope(_categoryID, _timeScope);
    prepareDataSource();
    // The content update that the base step asks for may fall within a second of
    // the last one and be skipped; a data source that has not loaded yet must
    // still load.
    if (_leaderboardDataSource && !_leaderboardDataSource->loaded())
        ludora::_ldForceNextContentUpdate(self<SysViewController>());
    LDTableViewControllerV2::viewWillAppear(animated);
    layoutSubviewsForOrientation(SysScreen::statusBarOrientation());
}

// Either control may be null: both are until setupScopeContainer has run, and on the tablet the
// landscape one is never made there.
void LDAbstractLeaderboardViewController::viewDidAppear(bool animated) {
    LDTableViewControllerV2::viewDidAppear(animated);
    for (const Ref<SysSegmentedControl>& control : {_portraitScopeControl, _landscapeScopeControl})
        if (control)
            control->addTargetActionForControlEvents(self<SysResponder>(), timeFilterChangedAction,
                                                     SysControlEventValueChanged);
}

void LDAbstractLeaderboardViewController::viewWillDisappear(bool animated) {
    LDTableViewControllerV2::viewWillDisappear(animated);
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->navigationBar()->setTranslucent(_translucentNavBar);
    // The source itself is kept for the next appearance; only what it has cached is let go.
    if (_leaderboardDataSource)
        _leaderboardDataSource->purgeCachedData();
}

void LDAbstractLeaderboardViewController::willAnimateRotationToInterfaceOrientationDuration(
    SysInterfaceOrientation orientation, double duration) {
    LDTableViewControllerV2::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    layoutSubviewsForOrientation(orientation);
}

std::optional<double> LDAbstractLeaderboardViewController::marginForTableView(const Ref<SysTableView>&) {
    return SysScreen::isPad() ? 20.0 : 0.0;
}

void LDAbstractLeaderboardViewController::layoutSubviewsForOrientation(SysInterfaceOrientation) {
    // The library's screens never place the container in their view; the ribbon
    // or the bar's control chooses the scope there.
    if (!_scopeControlContainer || !isViewLoaded() || _scopeControlContainer->superview() != view())
        return;
    // Pins the container to the bottom edge at full width and its own height: in a view 480 high,
    // a container 44 high gets y = 436.
    DwRect bounds = view()->bounds();
    DwRect frame = _scopeControlContainer->frame();
    _scopeControlContainer->setFrame({bounds.origin.x, bounds.maxY() - frame.height(), bounds.width(), frame.height()});
}

// Makes controls only for the handset or for a form sheet on the tablet; elsewhere, or with no
// titles, the fields stay as they were.
void LDAbstractLeaderboardViewController::setupScopeContainer(const std::vector<std::string>& titles) {
    if (titles.empty())
        return;
    bool pad = SysScreen::isPad();
    if (pad && !isInFormSheet())
        return;
    if (isInFormSheet() && ldTableView()) {
        ldTableView()->setSectionHeaderHeight(0);
        ldTableView()->setSectionFooterHeight(0);
    }
    // Both sizes come from this one lambda so that titles, style and theme cannot drift apart.
    auto makeControl = [&](SysControlSize size) {
        auto control = make<SysSegmentedControl>(titles);
        control->setSegmentedControlStyle(SysSegmentedControlStyle::bar);
        control->setBarStyle(SysBarStyle::black);
        control->setControlSize(size);
        _ldApplyTheme(*control, _theme);
        return control;
    };
    double height = SysSegmentedControl::defaultHeightForControlSize(SysControlSize::regular);
    _portraitScopeControl = makeControl(SysControlSize::regular);
    // Centres the control in a height of 44: a control 30 high gets y = 7, and floor keeps y on a
    // whole point. It spans x from 5 to 315 on the handset and from 12 to 408 on the tablet.
    _portraitScopeControl->setFrame({pad ? 12.0 : 5.0, std::floor((44.0 - height) * 0.5), pad ? 396.0 : 310.0, height});
    auto container = make<SysImageView>(_theme ? _theme->image(LDThemeImage::toolbarBackgroundImage) : nullptr);
    // An image view ignores touches by default, and the control inside it would then get none.
    container->setUserInteractionEnabled(true);
    container->setAutoresizingMask(0x22);
    container->addSubview(_portraitScopeControl);
    _scopeControlContainer = container;
    if (!pad) {
        _landscapeScopeControl = makeControl(SysControlSize::small);
        // Only the height is given here; position and width stay 0, and the control is not added
        // to the container.
        _landscapeScopeControl->setFrame(
            {0, 0, 0, SysSegmentedControl::defaultHeightForControlSize(SysControlSize::small)});
    }
    // Takes the remembered scope without making a source; the next prepareDataSource sees the
    // difference, if there is one, and acts on it.
    _timeScope = storedTimeScope();
}

} // namespace ludora
