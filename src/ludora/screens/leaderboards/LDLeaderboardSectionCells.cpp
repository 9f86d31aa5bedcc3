// The cells of the leaderboard section's rows: the header row, the score rows and the show-more row.

#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/screens/leaderboards/LDLeaderboardCell.h"
#include "ludora/screens/leaderboards/LDLeaderboardCellContents.h"
#include "ludora/screens/leaderboards/LDLeaderboardSection.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>

namespace ludora {

namespace {

// Every score identifier made below starts with this text; the header and show-more ones do not.
// tableViewPrepareContentsForCellAtIndexPath tells score cells apart by it, so a new score
// identifier must keep the prefix or its cells stay unfilled.
constexpr const char* scoreCellPrefix = "LDLeaderboardScoreCell";
constexpr unsigned fillsCell = SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight;

// Values that the leaderboard cells take per column.
enum CellStyle : std::int32_t { headerStyle = 1, evenStyle = 2, oddStyle = 3, ownStyle = 4 };
enum BorderStyle : std::int32_t { noBorder = 0, extendDown = 1, extendUp = 2, extendBoth = 3 };
using Location = SysTableViewCellSectionLocation;

double showcaseGap() {
    return SysScreen::isPad() ? 9.0 : 7.0;
}

} // namespace

Ref<LDLeaderboardCell> LDLeaderboardSection::newLeaderboardCell(const std::string& reuseIdentifier,
                                                                SysTableViewStyle tableStyle,
                                                                LDCellBackgroundStyle backgroundStyle) const {
    return make<LDLeaderboardCell>(SysTableViewCellStyle::defaultStyle, reuseIdentifier, tableStyle, backgroundStyle);
}

Ref<SysView> LDLeaderboardSection::newLeaderboardCellContents() const {
    auto contents = make<LDLeaderboardCellContents>();
    contents->setTheme(LDUITheme::sharedTheme());
    return contents;
}

// A score without a player id is turned away first, so it cannot match a _player that has no id
// either.
bool LDLeaderboardSection::isOwnScore(const Ref<LDScore>& score) const {
    if (!score || !score->playerID())
        return false;
    return isLocalPlayersScore(score) || (_player && _player->playerID() == score->playerID());
}

// The bound is the column's own item count, so columns of unequal length can share a row: with 3
// items in a column, index 3 gives null there while a longer column still returns a score. Callers
// treat null as a blank place.
Ref<LDScore> LDLeaderboardSection::itemAtIndexColumn(const Ref<LDTableView>& table, int index, int column) {
    if (index < 0 || index >= sectionItemCountInTableViewColumn(table, column))
        return nullptr;
    return tableViewScoreAtIndexColumn(table, index, column);
}

// MARK: reuse identifiers

std::string LDLeaderboardSection::sectionReuseIdentifierInTableView(const Ref<LDTableView>&) {
    return "LDLeaderboardCell";
}

std::string LDLeaderboardSection::tableViewReuseIdentifierForRowColumn(const Ref<LDTableView>& table, int row,
                                                                       int column) {
    if (tableViewIsHeaderRow(table, row))
        return "LDLeaderboardHeaderCell";
    if (tableViewIsShowMoreRow(table, row))
        return numberOfContentColumnsInTableView(table) > 1 ? "MultiColumnLeaderboardShowMoreCell"
                                                            : "LDLeaderboardShowMoreCell";
    if (tableViewIsContentRow(table, row)) {
        int index = tableViewItemIndexForRow(table, row);
        // The player's own score outranks the names by parity. Past a short column's end the item
        // is null, isOwnScore is false, and the blank place still gets an even or odd name.
        if (isOwnScore(itemAtIndexColumn(table, index, column)))
            return "LDLeaderboardScoreCellLocalPlayer";
        // Odd indices are named even and even ones odd; stored cells and art rely on these names.
        return index % 2 ? "LDLeaderboardScoreCellEven" : "LDLeaderboardScoreCellOdd";
    }
    return sectionReuseIdentifierInTableView(table);
}

std::vector<std::string> LDLeaderboardSection::tableViewReuseIdentifiersForRow(const Ref<LDTableView>& table, int row) {
    std::vector<std::string> identifiers;
    int columns = numberOfContentColumnsInTableView(table);
    for (int column = 0; column < columns; ++column)
        identifiers.push_back(tableViewReuseIdentifierForRowColumn(table, row, column));
    return identifiers;
}

// Joins the columns' names with two hyphens. Score cells are dequeued under a longer key that
// tableViewScoreCellWithIdentifiersAtIndexPath builds itself.
std::string LDLeaderboardSection::tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) {
    std::vector<std::string> identifiers = tableViewReuseIdentifiersForRow(table, row);
    if (identifiers.empty())
        return "LDLeaderboardScoreCellBlank";
    std::string joined = identifiers.front();
    for (std::size_t k = 1; k < identifiers.size(); ++k)
        joined += "--" + identifiers[k];
    return joined;
}

// MARK: cells

Ref<LDTableViewCell> LDLeaderboardSection::tableViewCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                          const SysIndexPath& path) {
    int row = int(_ldRow(path));
    std::vector<std::string> identifiers = tableViewReuseIdentifiersForRow(table, row);
    Ref<LDTableViewCell> cell;
    // Header and show-more rows are one cell across the columns, and their identifier is the same
    // in each column, so the last one stands for the row. Score rows need the full list, because
    // each column adds its own part to the key.
    if (!identifiers.empty() && tableViewIsHeaderRow(table, row))
        cell = tableViewHeaderCellWithIdentifierAtIndexPath(table, identifiers.back(), path);
    else if (!identifiers.empty() && tableViewIsShowMoreRow(table, row))
        cell = tableViewStatusCellWithIdentifierAtIndexPath(table, identifiers.back(), path);
    else if (!identifiers.empty() && tableViewIsContentRow(table, row))
        cell = tableViewScoreCellWithIdentifiersAtIndexPath(table, identifiers, path);
    else
        LD_LOG(LDLogBitError, "no cell identifiers!");
    // The insets depend on the edge styles the cell was built with, so this runs once the cell
    // exists, for new and reused cells alike.
    if (cell)
        tableViewWillDrawCellForRowAtIndexPath(table, cell, path);
    return cell;
}

void LDLeaderboardSection::updateStatusViewInTableView(const Ref<LDTableView>& table) {
    if (!_statusView)
        return;
    if (loadingState() != 2) {
        _statusView->setStyle(LDSectionHeaderStyle::plain);
        _statusView->setPrimaryText(LDLocalizedString("LOADING"));
        return;
    }
    _statusView->setStyle(LDSectionHeaderStyle::disclosure);
    Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(tallestColumnInTableView(table));
    std::uint32_t ranked = leaderboard ? leaderboard->maxRange() : 0;
    // With 90 ranked and 50 items counted, 40 are left. The text offers a page if 40 is more than
    // pageSize; when exactly a page or less is left, it offers all.
    std::uint32_t left = ranked - std::uint32_t(sectionItemCountInTableView(table));
    if (left > LDSparseLeaderboard::pageSize)
        _statusView->setPrimaryText(SysFormat(LDLocalizedString("SHOW_X_MORE_CELL_IN_LEADERBOARD_FORMAT"),
                                              LDFormattedStringFromInteger(LDSparseLeaderboard::pageSize)));
    else
        _statusView->setPrimaryText(LDLocalizedString("SHOW_ALL"));
}

Ref<LDTableViewCell> LDLeaderboardSection::tableViewStatusCellWithIdentifierAtIndexPath(const Ref<LDTableView>& table,
                                                                                        const std::string& identifier,
                                                                                        const SysIndexPath&) {
    // A lone column's show-more cell takes the bottom location and closes the group; with several
    // columns the cell has an empty background and no location. The two looks need separate keys,
    // since a dequeued cell is not restyled.
    bool several = numberOfContentColumnsInTableView(table) > 1;
    std::string reuse = several ? "MultiColumnLeaderboardShowMoreCell" : identifier;
    auto cell =
        table ? std::dynamic_pointer_cast<LDTableViewCell>(table->dequeueReusableCellWithIdentifier(reuse)) : nullptr;
    if (!cell) {
        if (several) {
            cell = make<LDTableViewCell>(reuse, SysTableViewStyle::grouped, LDCellBackgroundStyle::empty);
            cell->setSectionLocationAnimated(Location::unset, false);
        } else {
            cell = newLeaderboardCell(reuse);
            cell->setSectionLocationAnimated(Location::bottom, false);
        }
        cell->setTheme(LDUITheme::sharedTheme());
        cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
        cell->setAccessoryType(SysTableViewCellAccessoryType::none);
        auto header = make<LDSectionHeader>();
        header->setFontSize(16.0);
        header->setStyle(LDSectionHeaderStyle::plain);
        header->setTheme(LDUITheme::sharedTheme());
        header->setFrame(cell->bounds());
        header->setAutoresizingMask(fillsCell);
        cell->addSubview(header);
    }
    const auto& subviews = cell->subviews();
    auto found = std::find_if(subviews.rbegin(), subviews.rend(), [](const Ref<SysView>& view) {
        return std::dynamic_pointer_cast<LDSectionHeader>(view) != nullptr;
    });
    // Pointing _statusView at this cell's header lets updateStatusViewInTableView change the text
    // later without asking for the cell again. It is null when no header is found, and the call
    // below then returns at once.
    _statusView = found == subviews.rend() ? nullptr : std::dynamic_pointer_cast<LDSectionHeader>(*found);
    updateStatusViewInTableView(table);
    return cell;
}

Ref<LDTableViewCell> LDLeaderboardSection::tableViewHeaderCellWithIdentifierAtIndexPath(const Ref<LDTableView>& table,
                                                                                        const std::string& identifier,
                                                                                        const SysIndexPath&) {
    int columns = std::max(numberOfContentColumnsInTableView(table), 1);
    // The key holds the column count and each column's item count: two columns with 25 and 3 items
    // give "LDLeaderboardHeaderCell-2-25-3". The cell's location is fixed when it is made and
    // differs for an empty section, so a cell made for zero items must not come back once scores
    // arrive.
    std::string reuse = SysFormat("%@-%d-%d", identifier, columns, sectionItemCountInTableViewColumn(table, 0));
    for (int k = 1; k < columns; ++k)
        reuse += SysFormat("-%d", sectionItemCountInTableViewColumn(table, k));
    auto cell =
        table ? std::dynamic_pointer_cast<LDLeaderboardCell>(table->dequeueReusableCellWithIdentifier(reuse)) : nullptr;
    if (!cell) {
        bool empty = sectionItemCountInTableViewColumn(table, tallestColumnInTableView(table)) == 0;
        std::vector<Ref<SysView>> headers;
        for (int k = 0; k < columns; ++k) {
            auto header = make<LDSectionHeader>();
            header->setStyle(LDSectionHeaderStyle::plain);
            header->setFontSize(16.0);
            header->setBottomOffset(5.0);
            header->setTheme(LDUITheme::sharedTheme());
            headers.push_back(header);
        }
        cell = newLeaderboardCell(reuse, SysTableViewStyle::grouped, LDCellBackgroundStyle::sectionCap);
        if (columns >= 2) {
            cell->setMultiCellEnabled(true);
            cell->setColumnSeparatorWidth(20.0);
            cell->setColumnCount(std::uint32_t(columns));
        }
        cell->setContentsArray(std::move(headers));
        cell->setLeaderboardCellStyles(std::vector<std::int32_t>(std::size_t(columns), headerStyle));
        cell->setLeaderboardSectionLocations(
            std::vector<Location>(std::size_t(columns), empty ? Location::alone : Location::top));
        cell->setTheme(LDUITheme::sharedTheme());
        cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
        cell->setAccessoryType(SysTableViewCellAccessoryType::none);
    }
    // Text and style are set again on reused cells too, because a leaderboard can start loading or
    // fail while the item counts in the key stay the same.
    const std::vector<Ref<SysView>>& headers = cell->contentsArray();
    for (int k = 0; k < columns && std::size_t(k) < headers.size(); ++k) {
        auto header = std::dynamic_pointer_cast<LDSectionHeader>(headers[std::size_t(k)]);
        if (!header)
            continue;
        Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(k);
        std::string text;
        LDSectionHeaderStyle style = LDSectionHeaderStyle::plain;
        // The order matters: a column with items shows its title even while loading or after an
        // error. An empty column goes on to the loading, error and no-scores texts, and a missing
        // leaderboard counts as loading, which keeps the later branches from dereferencing null.
        if (sectionItemCountInTableViewColumn(table, k) > 0) {
            style = LDSectionHeaderStyle::ornaments;
            text = tableViewHeaderTextForLeaderboardUppercase(table, leaderboard, _usesUppercaseTitles);
        } else if (!leaderboard || leaderboard->isLoading()) {
            text = LDLocalizedString("LOADING_SCORES");
        } else if (leaderboard->error()) {
            text = LDLocalizedString(_usesUppercaseTitles ? "UNABLE_TO_LOAD_UPPERCASE" : "UNABLE_TO_LOAD");
        } else if (_usesUppercaseTitles) {
            text = LDLocalizedString(leaderboard->playerScope() == LDLeaderboardPlayerScope::FriendsOnly
                                         ? "NO_FRIEND_SCORES_UPPERCASE"
                                         : "NO_SCORES_UPPERCASE");
        } else {
            text = LDLocalizedString("NO_SCORES");
        }
        header->setStyle(style);
        header->setPrimaryText(text);
        header->setFrame(cell->bounds());
        header->setAutoresizingMask(fillsCell);
    }
    return cell;
}

// Works out the look of each column first, spells it into the reuse key, and only then asks for a
// cell. A dequeued cell therefore already has the right styles, borders and edges, and just its
// contents are filled. A new look that varies by row must go into the key too, or cells would come
// back dressed for another row.
Ref<LDTableViewCell> LDLeaderboardSection::tableViewScoreCellWithIdentifiersAtIndexPath(
    const Ref<LDTableView>& table, const std::vector<std::string>& identifiers, const SysIndexPath& path) {
    int columns = int(identifiers.size());
    int tallest = tallestColumnInTableView(table);
    int i = tableViewItemIndexForRow(table, int(_ldRow(path)));
    int header = sectionHeaderRowCountInTableView(table);
    // 25 items make last 24, so row 24 closes the group. With one column and a footer, last
    // becomes 25, no score row reaches it, and row 24 stays a middle row above the show-more cell.
    int last = sectionItemCountInTableViewColumn(table, tallest) - 1;
    if (columns == 1 && sectionFooterRowCountInTableView(table) > 0)
        last = sectionItemCountInTableViewColumn(table, tallest); // the show-more row closes the group
    // A header row already holds the top of the group, so item 0 counts as the first row only in a
    // section without one.
    bool firstRow = header == 0 && i == 0;

    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::vector<std::int32_t> styles, borders;
    std::vector<Location> locations;
    std::vector<std::string> extended;
    Location previous = Location::unset;
    for (int k = 0; k < columns; ++k) {
        Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(k);
        std::uint32_t ranked = leaderboard ? leaderboard->maxRange() : 0;
        int scores = sectionScoreCountInTableViewColumn(table, k);
        int items = sectionItemCountInTableViewColumn(table, k);
        Ref<LDScore> item = itemAtIndexColumn(table, i, k);
        // This also proves that the leaderboard exists: a null one gives ranked 0, which no index
        // is below. The showcase test further down relies on it when it calls leaderboard.
        bool ranksRow = i >= 0 && ranked > std::uint32_t(i);

        // Here index 0 is even, although its identifier ends in Odd; the cell's look follows this
        // value, not the name.
        std::int32_t style = isOwnScore(item) ? ownStyle : (i % 2 == 0 ? evenStyle : oddStyle);
        bool selectable = false;
        // The result goes into the key and nowhere else, so rows with a selectable player and rows
        // without one draw on separate cells.
        if (ranksRow)
            selectable = canSelectPlayer(item && item->playerID() && items > i ? playerForScore(item) : nullptr);
        // Showcased items follow the scores in the tallest column. With 10 scores and 12 items,
        // row 9 gets a bottom edge and row 10 a top edge. If the showcased scores are adjacent,
        // row 11 just gets a bottom edge, making one block of the two; if not, rows 10 and 11 each
        // get both edges.
        if (ranksRow && k == tallest && items > scores) {
            bool adjacent = leaderboard->showcasedScoresAdjacent();
            if (i == scores - 1)
                bottom = 1;
            if (i == scores) {
                top = 1;
                if (!adjacent)
                    bottom = 1;
            }
            if (i == items - 1 && i > scores) {
                bottom = 1;
                if (!adjacent)
                    top = 1;
            }
        }
        // Neither i nor last changes with the column, so all columns of a row get the same
        // location. A row past last is unset in each, the later columns copying column 0.
        Location location = previous;
        if (i == last)
            location = firstRow ? Location::alone : Location::bottom;
        else if (i < last)
            location = firstRow ? Location::top : Location::middle;
        else if (k == 0)
            location = Location::unset;
        previous = location;

        std::int32_t border = noBorder;
        int end = items - 1;
        // Concerns the blank places under a shorter column. With last 9 and a column of 6 scores
        // with nothing showcased, end is 5: row 6 equals the score count and extends down, rows 7
        // and 8 extend both ways, and row 9 at the bottom extends up. A single blank row, as with
        // end 8, gets no border.
        if (last > end && i > end && k != tallest && last != 0) {
            if (end + 1 >= last)
                border = noBorder;
            else if (location == Location::top || i == scores)
                border = extendDown;
            else if (location == Location::middle)
                border = extendBoth;
            else if (location == Location::bottom)
                border = extendUp;
        }
        styles.push_back(style);
        borders.push_back(border);
        locations.push_back(location);
        // The edges are still 0 in the parts before the tallest column and settled from there on,
        // which is enough for the joined key to tell marked rows apart.
        extended.push_back(identifiers[std::size_t(k)] + SysFormat("-%d-%d-%d-%d-%d-%d", std::int32_t(location), style,
                                                                   border, top, bottom, selectable ? 1 : 0));
    }
    // In a row with a showcase edge the other columns' borders follow the edges: bottom alone
    // extends up, top alone extends down, both give none. This overrides the loop's choice after
    // the key parts are made, but it depends just on edges and locations, which the key already
    // holds.
    if (top == 1 || bottom == 1) {
        bool below = bottom == 1 || (!locations.empty() && locations.back() == Location::bottom);
        std::int32_t border = below && top == 1 ? noBorder : below ? extendUp : extendDown;
        for (int k = 0; k < columns; ++k)
            if (k != tallest)
                borders[std::size_t(k)] = border;
    }
    std::string reuse = extended.empty() ? std::string() : extended.front();
    for (std::size_t k = 1; k < extended.size(); ++k)
        reuse += SysFormat("--%@", extended[k]);

    auto cell =
        table ? std::dynamic_pointer_cast<LDLeaderboardCell>(table->dequeueReusableCellWithIdentifier(reuse)) : nullptr;
    if (!cell) {
        cell = newLeaderboardCell(reuse);
        cell->setTheme(LDUITheme::sharedTheme());
        cell->setTopEdgeStyle(top);
        cell->setBottomEdgeStyle(bottom);
        cell->setAccessoryType(SysTableViewCellAccessoryType::none);
        cell->setSelectionStyle(_allowsFriendSelection ? SysTableViewCellSelectionStyle::blue
                                                       : SysTableViewCellSelectionStyle::none);
        cell->setLeaveAccessorySpace(_allowsFriendSelection);
        if (columns >= 2) {
            cell->setMultiCellEnabled(true);
            cell->setColumnSeparatorWidth(20.0);
            cell->setColumnCount(std::uint32_t(columns));
        }
        cell->setLeaderboardCellStyles(styles);
        cell->setLeaderboardBorderStyles(borders);
        cell->setLeaderboardSectionLocations(locations);
    }
    // Must run for new and reused cells, since the scores are not part of the key and a dequeued
    // cell still holds another row's. It reads the cell's reuse identifier, so the cell has to be
    // made with the key first.
    tableViewPrepareContentsForCellAtIndexPath(table, cell->contents(), cell, path);
    return cell;
}

// MARK: contents

Ref<SysView> LDLeaderboardSection::tableViewPrepareContentsForItem(const Ref<LDTableView>& table,
                                                                   const Ref<SysView>& contents,
                                                                   const Ref<SysObject>& item) {
    return tableViewPrepareContentsForItemColumn(table, contents, item, 0);
}

// Fills the given contents or, given null, new ones. The two casts are separate tests, so contents
// of both kinds get both sets of values, and a view of neither kind comes back as it went in.
Ref<SysView> LDLeaderboardSection::tableViewPrepareContentsForItemColumn(const Ref<LDTableView>&,
                                                                         const Ref<SysView>& given,
                                                                         const Ref<SysObject>& item, int column) {
    Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(column);
    auto score = std::dynamic_pointer_cast<LDScore>(item);
    Ref<LDPlayer> player = playerForScore(score);
    Ref<SysView> contents = given ? given : newLeaderboardCellContents();
    if (auto scoreContents = std::dynamic_pointer_cast<LDLeaderboardCellContents>(contents)) {
        scoreContents->setTotalScores(leaderboard ? leaderboard->maxRange() : 0);
        scoreContents->setScore(score);
        scoreContents->setDisplayName(playerDisplayNameForPlayerID(player ? player->playerID() : std::nullopt));
    }
    if (auto playerContents = std::dynamic_pointer_cast<LDPlayerCellContentView>(contents)) {
        playerContents->setPlayer(player);
        playerContents->setDisclosureStyle(
            _allowsFriendSelection && canSelectPlayer(player) ? LDDisclosureStyle::chevron : LDDisclosureStyle::none);
        playerContents->refreshExpensiveContent();
    }
    return contents;
}

// Returns the filled view for a single column, and null for several, where the views live in the
// cell's contents array.
Ref<SysView> LDLeaderboardSection::tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table,
                                                                              const Ref<SysView>& contents,
                                                                              const Ref<LDTableViewCell>& cell,
                                                                              const SysIndexPath& path) {
    // Searching back from position 0 can match only at the start, so this is a starts-with test. A
    // null cell goes on, and with one column the filled view is still returned.
    if (cell && cell->reuseIdentifier().rfind(scoreCellPrefix, 0) != 0)
        return contents; // header and status cells keep theirs
    int i = tableViewItemIndexForRow(table, int(_ldRow(path)));
    int columns = numberOfContentColumnsInTableView(table);
    auto multi = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(cell);
    if (columns <= 1) {
        Ref<SysView> view = tableViewPrepareContentsForItem(table, contents, itemAtIndexColumn(table, i, 0));
        if (cell)
            cell->setContents(view);
        if (multi)
            multi->setContentsArray({view});
        return view;
    }
    std::vector<Ref<SysView>> views;
    // The cell's views are kept only if there is exactly one for each column; otherwise all of
    // them are made anew.
    if (multi && multi->contentsArray().size() == std::size_t(columns))
        views = multi->contentsArray();
    int tallest = tallestColumnInTableView(table);
    int tallestScores = sectionScoreCountInTableViewColumn(table, tallest);
    for (int k = 0; k < columns; ++k) {
        Ref<LDScore> item = itemAtIndexColumn(table, i, k);
        Ref<SysView> view;
        if (std::size_t(k) < views.size()) {
            if (auto reusable = std::dynamic_pointer_cast<LDTableViewCellContents>(views[std::size_t(k)]))
                reusable->prepareForReuse();
            view = tableViewPrepareContentsForItemColumn(table, views[std::size_t(k)], item, k);
            views[std::size_t(k)] = view;
        } else {
            view = tableViewPrepareContentsForItemColumn(table, nullptr, item, k);
            views.push_back(view);
        }
        // The second empty row below a shorter column's last score says why the column ends there.
        int scores = sectionScoreCountInTableViewColumn(table, k);
        // With 10 scores in the tallest column and 4 in this one, row 4 stays blank and row 5
        // carries the message. A column with no scores gets none, nor does one that is a single
        // score short: 9 against 10 would need 10 > 10.
        if (!item && tallestScores > scores + 1 && scores >= 1 && i == scores + 1)
            if (auto scoreContents = std::dynamic_pointer_cast<LDLeaderboardCellContents>(view)) {
                Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(k);
                bool friends = leaderboard && leaderboard->playerScope() == LDLeaderboardPlayerScope::FriendsOnly;
                scoreContents->setPlaceholderString(LDLocalizedString(
                    friends ? "LEADERBOARD_PLACEHOLDER_GAP_FRIENDS_MESSAGE" : "LEADERBOARD_PLACEHOLDER_GAP_MESSAGE"));
            }
    }
    if (cell)
        cell->setContents(nullptr);
    if (multi)
        multi->setContentsArray(std::move(views));
    return nullptr;
}

// MARK: heights and insets

bool LDLeaderboardSection::showPortraitForScoreAtRow(int) const {
    // A portrait is left out in one case alone: a device other than a pad, in landscape, in a
    // section without friend selection. The row plays no part.
    return _allowsFriendSelection || SysScreen::isPad() || !SysScreen::isLandscape();
}

double LDLeaderboardSection::tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
    int row = int(_ldRow(path));
    if (tableViewIsHeaderRow(table, row) || tableViewIsShowMoreRow(table, row))
        return 32.0;
    if (!tableViewIsContentRow(table, row))
        return 0.0;
    double height = tableViewBaseHeightForScoreRowAtIndexPath(table, path);
    // The first showcased score gets the gap, and so does each later one if the scores are not
    // adjacent. With 10 scores and adjacent showcased ones, item 10 is 7 points taller outside a
    // pad and item 11 keeps the base height.
    if (tableViewIsShowcasedScoreRow(table, row)) {
        int tallest = tallestColumnInTableView(table);
        Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(tallest);
        bool first = tableViewItemIndexForRow(table, row) == sectionScoreCountInTableViewColumn(table, tallest);
        if (first || (leaderboard && !leaderboard->showcasedScoresAdjacent()))
            height += showcaseGap();
    }
    return height;
}

// Turns the edge marks set by the score cell into insets. Unmarked edges are written as zero, so
// nothing from an earlier use of the cell remains at its top or bottom.
void LDLeaderboardSection::tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                                  const Ref<LDTableViewCell>& cell,
                                                                  const SysIndexPath& path) {
    auto leaderboardCell = std::dynamic_pointer_cast<LDLeaderboardCell>(cell);
    if (!leaderboardCell || !tableViewIsContentRow(table, int(_ldRow(path))))
        return;
    bool markedTop = leaderboardCell->topEdgeStyle() == 1;
    bool markedBottom = leaderboardCell->bottomEdgeStyle() == 1;
    // Starts from the cell's present insets because just top and bottom are replaced; left and
    // right stay as they were.
    DwEdgeInsets contents = cell->contentInsets();
    DwEdgeInsets background = cell->backgroundInsets();
    contents.top = markedTop ? (SysScreen::isPad() ? 5.0 : 7.0) : 0.0;
    contents.bottom = 0.0;
    background.top = markedTop ? 5.0 : 0.0;
    background.bottom = markedBottom ? -2.0 : 0.0;
    DwEdgeInsets border{markedTop ? 2.0 : 0.0, 0.0, markedBottom ? 2.0 : 0.0, 0.0};
    cell->setContentsInset(contents);
    cell->setBackgroundInsets(background);
    if (Ref<LDCellBackgroundView> view = leaderboardCell->cellBackgroundView())
        view->setBorderInsets(border);
    if (Ref<LDCellBackgroundView> view = leaderboardCell->selectedCellBackgroundView())
        view->setBorderInsets(border);
}

} // namespace ludora
