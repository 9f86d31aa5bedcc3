/*
 * Fills a table with a game's leaderboard categories and turns a tap into a pushed board or, in a
 * popover, a call to the delegate. A content update asks LDLeaderboard for the categories;
 * categoriesDidLoad takes the answer, stores any rows, reloads the table, restores the selection
 * and then calls the update's handler. `_hasAggregate` sets the layout for all table methods: with
 * it, section 0 is the one overall row and the categories sit in section 1, without it they sit in
 * section 0. Cells are reused and icons can come late, so a tag on the cell's contents ties an
 * icon to its category.
 */
#include "ludora/screens/leaderboards/LDLeaderboardCategoryViewController.h"

#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/LDLeaderboardCategory.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/leaderboards/LDLeaderboardCategoryPopoverDelegate.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewController.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerDelegate.h"
#include "ludora/screens/leaderboards/LDLeaderboardViewControllerPrivate.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <cmath>

namespace ludora {

namespace {

const char* const cellIdentifier = "LeaderboardCategoryCell";
// Serves both as the table's row height and as the limit for the token's size, so a change here
// rescales the art as well.
constexpr double rowHeight = 61.0;
constexpr double headerHeight = 10.0;
const DwEdgeInsets tokenInsets{2.0, 0, -2.0, 0};

/// The identifier of the category a row shows, as the row's represented object.
class CategoryTag : public SysObject {
public:
    explicit CategoryTag(std::string identifier)
        : identifier(std::move(identifier)) {}
    std::string identifier;
};

/// The token's box: its own size, scaled down to stay inside a row of `height` (the tablet's art is
/// taller than the row).
DwSize tokenSizeWithin(const Ref<SysImage>& token, double height) {
    // No image gives an empty size.
    if (!token)
        return {};
    DwSize size = token->size();
    // At a row height of 61 the room is 53: a token of 70 by 80 becomes floor(70 * 53 / 80) = 46
    // by 53, while one of 40 by 40 keeps its size. The test for a height of zero or less keeps the
    // division valid even when the room is negative.
    double room = height - 8;
    if (size.height <= room || size.height <= 0)
        return size;
    return {std::floor(size.width * room / size.height), room};
}

std::string grouped(std::int32_t value) {
    return LDFormattedStringWithGroupingFromInteger(value);
}

} // namespace

LDLeaderboardCategoryViewController::LDLeaderboardCategoryViewController(Ref<LDGame> game, Ref<LDPlayer> player)
    : LDTableViewController(SysTableViewStyle::grouped)
    , LDLeaderboardScreenFields(std::move(game), std::move(player)) {
    // Reads the member, because the parameter `game` has been moved from by now. No game means no
    // overall row.
    _hasAggregate = _game && _game->gameInfo().hasAggregateLeaderboard;
}

void LDLeaderboardCategoryViewController::didConstruct() {
    LDTableViewController::didConstruct();
    handleAction(donePressedAction, std::function<void()>([this] { donePressed(); }));
    handleAction(playTappedAction, std::function<void()>([this] { playTapped(); }));
    // This is the same button slot that updateNavbarButtons writes, so a later call to
    // setNavbarStyle replaces or removes Done.
    if (!_player)
        navigationItem()->setRightBarButtonItem(make<LDFocusedBarButtonItem>(LDLocalizedString("DONE_BUTTON_TITLE"),
                                                                             LDUITheme::sharedTheme(),
                                                                             self<SysResponder>(), &donePressedAction));
    if (SysScreen::isPad())
        set_ldShadowStyle(self<SysViewController>(), LDShadowStyle::none);
    setTitle(LDLocalizedString("LEADERBOARDS_CONTROLLER_TITLE"));
}

void LDLeaderboardCategoryViewController::viewDidLoad() {
    LDTableViewController::viewDidLoad();
    if (const Ref<LDTableView>& table = ldTableView())
        table->setRowHeight(rowHeight);
}

// Bar buttons

void LDLeaderboardCategoryViewController::donePressed() {
    if (auto delegate = leaderboardDelegate())
        delegate->leaderboardViewControllerDidFinish(controllerForDelegate());
}

void LDLeaderboardCategoryViewController::playTapped() {
    // The identifier is optional, so it is tested for presence before it is tested for text or
    // dereferenced below.
    if (!_game || !_game->bundleIdentifier() || _game->bundleIdentifier()->empty())
        return;
    SysApplication::launchApplicationWithIdentifierSuspended(*_game->bundleIdentifier(), false);
    LDUsageCounters::increment("play.leaderboard");
}

void LDLeaderboardCategoryViewController::setNavbarStyle(LDCategoryListNavbarStyle style) {
    _navbarStyle = style;
    updateNavbarButtons();
}

void LDLeaderboardCategoryViewController::updateNavbarButtons() {
    if (_navbarStyle != LDCategoryListNavbarStyle::play) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    // The button hangs on this controller's own navigation item, so a strong capture would make a
    // cycle that keeps the controller alive.
    WeakRef<LDLeaderboardCategoryViewController> weak = self<LDLeaderboardCategoryViewController>();
    navigationItem()->setRightBarButtonItem(make<SysBarButtonItem>(
        LDLocalizedString("PLAY_BUTTON_TITLE"), SysBarButtonItemStyle::done, [weak](const Ref<SysBarButtonItem>&) {
            if (auto list = weak.lock())
                list->playTapped();
        }));
}

// Loading

void LDLeaderboardCategoryViewController::_ldUpdateContentsWithCompletionHandlerAndError(ErrorHandler handler) {
    if (SysApplication::isDrawingLaunchSnapshot())
        return;
    Ref<LDBackgroundView> status = ldTableView() ? ldTableView()->statusView() : nullptr;
    // The loading sign shows only while there are no rows; a refresh of a filled list leaves the
    // rows in view without it. categoriesDidLoad switches it off in either case.
    if (status && _categories.empty())
        status->setLoading(true);
    // The update must end, so the list stays alive until the answer.
    Ref<LDLeaderboardCategoryViewController> me = self<LDLeaderboardCategoryViewController>();
    // The lambda is mutable so that it can move `handler` onward, which makes it good for a single
    // answer.
    LDLeaderboard::loadCategoriesForGameWithCompletionHandler(
        _game, [me, handler = std::move(handler)](const std::optional<std::vector<Ref<LDLeaderboardCategory>>>& loaded,
                                                  const Ref<LDLeaderboardCategory>& aggregate,
                                                  const Ref<SysError>& error) mutable {
            me->categoriesDidLoad(loaded, aggregate, error, std::move(handler));
        });
}

void LDLeaderboardCategoryViewController::categoriesDidLoad(
    const std::optional<std::vector<Ref<LDLeaderboardCategory>>>& loaded, const Ref<LDLeaderboardCategory>& aggregate,
    const Ref<SysError>& error, ErrorHandler handler) {
    Ref<LDBackgroundView> status = ldTableView() ? ldTableView()->statusView() : nullptr;
    // A missing list and an empty one count alike: neither touches the stored categories or the
    // aggregate, so a failed refresh keeps the earlier rows.
    bool arrived = loaded && !loaded->empty();
    if (arrived) {
        _categories = *loaded;
        _aggregateCategory = aggregate;
        // When the load brings rows but no aggregate, an empty category fills the gap, so
        // aggregateCategory() is not null for a game that has the overall row.
        if (_hasAggregate && !_aggregateCategory)
            _aggregateCategory = make<LDLeaderboardCategory>();
    } else if (status) {
        status->setInfoWithError(error);
        // No rows and no error reads as a game without leaderboards; no rows with an error reads
        // as a failed load. An error that comes along with rows is not shown here but still
        // reaches `handler`.
        status->setStatus(LDLocalizedString(error ? "UNABLE_TO_LOAD_LEADERBOARDS" : "NO_LEADERBOARDS"));
    }
    if (status) {
        status->setLoading(false);
        // Rows that came in replace what an earlier failure left in the status area.
        if (arrived) {
            status->clearAllButStatus();
            status->clearStatus();
        }
    }
    // The table must know the new rows before updateSelection picks an index path among them. Both
    // steps run after a failed load too.
    reloadTableData();
    updateSelection();
    // Called last, so the caller finds the rows and the selection already up to date.
    if (handler)
        handler(error);
}

void LDLeaderboardCategoryViewController::_ldResetContents() {
    _selectedCategoryID.reset();
    _ldDefaultResetContents(self<SysViewController>());
}

void LDLeaderboardCategoryViewController::updateSelection() {
    if (!_isInPopover)
        return;
    // Called for its effect: as in UIKit, asking for the view loads it, and the table may not
    // exist before that.
    view();
    const Ref<LDTableView>& table = ldTableView();
    if (!table)
        return;
    // Stays empty when no category has the selected identifier, and is passed to the table that
    // way.
    std::optional<SysIndexPath> path;
    if (!_selectedCategoryID) {
        path = SysIndexPath::forRowInSection(0, 0);
    } else {
        // The selected identifier is present on this branch, so a category without one cannot
        // match.
        for (std::size_t i = 0; i < _categories.size(); ++i)
            if (_categories[i]->categoryID() == _selectedCategoryID) {
                // The third category is row 2 of section 1 beside an overall row, and row 2 of
                // section 0 otherwise.
                path = SysIndexPath::forRowInSection(i, _hasAggregate ? 1 : 0);
                break;
            }
    }
    table->selectRowAtIndexPathAnimatedScrollPosition(path, false, SysTableViewScrollPosition::none);
}

// The table

std::size_t LDLeaderboardCategoryViewController::numberOfSectionsInTableView(const Ref<SysTableView>&) {
    return _hasAggregate ? 2 : 1;
}

std::size_t LDLeaderboardCategoryViewController::tableViewNumberOfRowsInSection(const Ref<SysTableView>&,
                                                                                std::size_t section) {
    // The overall row counts from the start, before any load and whether or not
    // `_aggregateCategory` is set.
    if (_hasAggregate && section == 0)
        return 1;
    return _categories.size();
}

std::optional<double> LDLeaderboardCategoryViewController::tableViewHeightForHeaderInSection(const Ref<SysTableView>&,
                                                                                             std::size_t) {
    return headerHeight;
}

Ref<SysImage> LDLeaderboardCategoryViewController::tokenImageCategoryWithCompletionHandler(
    const Ref<LDLeaderboardCategory>& category, std::function<void(const Ref<SysImage>&)> handler) {
    Ref<LDImageSource> source =
        LDUITheme::themeForGame(_game)->imageSource(LDThemeImageSource::leaderboardCategoryIconSource);
    // On this path `handler` is dropped and never called, so null can mean that no icon will
    // follow.
    if (!source || !category)
        return nullptr;
    return source->imageForIdentifierWithCompletionHandler(category->imageURL(), std::move(handler));
}

void LDLeaderboardCategoryViewController::configureCellContentsCategory(const Ref<LDMultilineCellContentView>& contents,
                                                                        const Ref<LDLeaderboardCategory>& given) {
    Ref<LDLeaderboardCategory> category = given ? given : make<LDLeaderboardCategory>();
    if (category->overallRankCount() < 0)
        return;
    std::optional<std::string> friends;
    if (category->rankAmongFriends() > 0)
        friends = SysFormat(LDLocalizedString(category->friendCount() == 1
                                                  ? "INVITE_ALERT_HEADER_ALIAS_1_GAME_NAME_2_SINGULAR"
                                                  : "INVITE_ALERT_HEADER_ALIAS_1_GAME_NAME_2_PLURAL"),
                            grouped(category->rankAmongFriends()), grouped(category->friendCount()));
    // Set even when there is no rank among friends: the empty text clears what a reused cell
    // showed before.
    contents->setTextForLine(friends, 0);
    // An overall rank of 0 means unranked. The singular text depends on the board's size and not
    // on the rank: 1 of 1 takes the singular, 1 of 250 the plural.
    std::string rank = LDLocalizedString("RANK_NONE");
    if (category->overallRank() != 0)
        rank = SysFormat(LDLocalizedString(category->overallRankCount() == 1 ? "RANK_1_LEADERBOARD_SIZE_2_SINGULAR"
                                                                             : "RANK_1_LEADERBOARD_SIZE_2_PLURAL"),
                         grouped(category->overallRank()), grouped(category->overallRankCount()));
    contents->setTextForLine(rank, 2);
}

Ref<SysTableViewCell>
LDLeaderboardCategoryViewController::tableViewCellForRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                    const SysIndexPath& path) {
    Ref<LDUITheme> theme = LDUITheme::themeForGame(_game);
    auto cell =
        std::dynamic_pointer_cast<LDTableViewCell>(tableView->dequeueReusableCellWithIdentifier(cellIdentifier));
    // Theme, selection style and accessory are set only when a cell is made. Call setIsInPopover
    // before the first rows appear, since cells that exist keep the arrow they were given.
    if (!cell) {
        cell = make<LDTableViewCell>(SysTableViewCellStyle::defaultStyle, cellIdentifier);
        cell->setContents(LDMultilineCellContentView::threeLineContentViewWithTheme(theme));
        cell->setTheme(theme);
        cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
        if (!_isInPopover)
            cell->setAccessoryType(SysTableViewCellAccessoryType::disclosureIndicator);
    }
    auto contents = std::dynamic_pointer_cast<LDMultilineCellContentView>(cell->contents());
    if (!contents)
        return cell;
    // The plain token goes in first, so a reused cell drops its former icon and a row still
    // waiting for one has something to show. The box is measured from the token, and an icon set
    // later does not change it.
    Ref<SysImage> token = theme->tokenBackgroundForType(2);
    contents->setImage(token);
    contents->setImageInsets(tokenInsets);
    contents->setImageSize(tokenSizeWithin(token, rowHeight));
    // Handled ahead of the bounds check, because the overall row's number is no index into
    // `_categories`.
    if (isOverallRow(path)) {
        contents->setTextForLine(LDLocalizedString("OVERALL_LEADERBOARD_CATEGORY_TITLE"), 1);
        configureCellContentsCategory(contents, _aggregateCategory);
        return cell;
    }
    if (path.row() >= _categories.size()) {
        LD_LOG(LDLogBitError, "Categories leaderboard cell title out of bounds");
        return cell;
    }
    const Ref<LDLeaderboardCategory>& category = _categories[path.row()];
    contents->setTextForLine(category->localizedTitle(), 1);
    // The tag has to be in place before the icon is requested, since the callback compares against
    // it. A category without an identifier gets no tag, and an icon that arrives late for it is
    // ignored.
    contents->setRepresentedObject(category->categoryID() ? make<CategoryTag>(*category->categoryID()) : nullptr);
    // Held weakly, so a pending icon does not keep the contents alive. `wanted` is a copy, so the
    // check still works after the row has moved on: an icon asked for under "a" is dropped once
    // the tag says "b".
    WeakRef<LDMultilineCellContentView> weak = contents;
    Ref<SysImage> icon = tokenImageCategoryWithCompletionHandler(
        category, [weak, wanted = category->categoryID()](const Ref<SysImage>& image) {
            auto view = weak.lock();
            if (!view || !image)
                return;
            // A reused row shows another category by now.
            auto shown = std::dynamic_pointer_cast<CategoryTag>(view->representedObject());
            if (shown && wanted && shown->identifier == *wanted)
                view->setImage(image);
        });
    // An icon available at once replaces the token here; otherwise the token stays until the
    // callback runs.
    if (icon)
        contents->setImage(icon);
    configureCellContentsCategory(contents, category);
    return cell;
}

void LDLeaderboardCategoryViewController::tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& tableView,
                                                                           const SysIndexPath& path) {
    // A tap in a popover is only reported. `_selectedCategoryID` does not change here, so the next
    // updateSelection goes back to the old row unless setSelectedCategoryID is called in between.
    if (_isInPopover) {
        Ref<LDLeaderboardCategory> category;
        if (!isOverallRow(path) && path.row() < _categories.size())
            category = _categories[path.row()];
        if (auto delegate = this->delegate())
            delegate->tableViewPopoverLeaderboardCategoryTouched(tableView, category);
        return;
    }
    // Checked before privateLeaderboard(), so a row out of range neither creates nor alters a
    // board.
    if (!isOverallRow(path) && path.row() >= _categories.size()) {
        LD_LOG(LDLogBitError, "Categories leaderboard cell category out of bounds");
        return;
    }
    // The same board serves each tap, so its category is overwritten every time, and before the
    // push so that it appears with the right one.
    Ref<LDLeaderboardViewControllerPrivate> board = privateLeaderboard();
    if (isOverallRow(path)) {
        // A game's aggregate board is the one without a category.
        board->setCategoryID(std::nullopt);
    } else {
        const Ref<LDLeaderboardCategory>& category = _categories[path.row()];
        board->setCategoryID(category->categoryID());
        board->setLocalizedLeaderboardTitle(category->localizedTitle());
    }
    // Outside a navigation controller the board is still set up, but nothing is shown.
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->pushViewControllerAnimated(board, true);
}

const Ref<LDLeaderboardViewControllerPrivate>& LDLeaderboardCategoryViewController::privateLeaderboard() {
    // The choice is made once and kept: a screen given to setPublicLeaderboard after the first
    // call is not taken up. A screen whose own controller is null is treated like no screen, so
    // the result is a new board for `_game`.
    if (!_privateLeaderboard) {
        if (Ref<LDLeaderboardViewController> screen = publicLeaderboard())
            _privateLeaderboard = screen->privateViewController();
        if (!_privateLeaderboard)
            _privateLeaderboard = make<LDLeaderboardViewControllerPrivate>(_game);
    }
    return _privateLeaderboard;
}

} // namespace ludora
