#pragma once

#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/screens/leaderboards/LDSparseLeaderboard.h"
#include "ludora/tables/LDInterleavedListTableSection.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDLeaderboardCell;
class LDSectionHeader;
class SysAttributedString;
class SysGestureRecognizer;

/// Sent up the responder chain with the player of a selected score row.
inline const LDListTableSection::ItemAction didSelectPlayer{"didSelectPlayer:"};
/// Sent up the responder chain with a press on a score row; the section only passes it on.
inline const SysAction<Ref<SysGestureRecognizer>> handlePressGesture{"handlePressGesture:"};

/// Answered by a leaderboard screen's data source: the time scope its rows show now. Work that finishes
/// after the player chose another scope leaves the rows alone.
class LDLeaderboardTimeScopeSource {
public:
    virtual ~LDLeaderboardTimeScopeSource() = default;
    virtual LDLeaderboardTimeScope timeScope() const = 0;
};

/// One scores section of the leaderboard table: its rows interleave one or more columns, one sparse
/// leaderboard each. It decides which rows are the header, scores, showcased scores and the show-more row,
/// loads pages on refresh, while the player scrolls and on show more, loads the players behind the scores,
/// filters by name and decides what may be selected. The subclasses choose the leaderboards.
class LDLeaderboardSection : public LDInterleavedListTableSection {
public:
    using Handler = std::function<void()>;

    LDLeaderboardSection();
    explicit LDLeaderboardSection(Ref<LDGame> game);
    void didConstruct() override;

    // Settings.
    const Ref<LDGame>& game() const { return _game; }
    /// Leaderboards already made keep the game they were made with.
    void setGame(Ref<LDGame> game) { _game = std::move(game); }
    /// The player the screen is shown for; none or the local player for a game's own screen.
    const Ref<LDPlayer>& player() const { return _player; }
    void setPlayer(Ref<LDPlayer> player) { _player = std::move(player); }
    const std::optional<std::string>& categoryID() const { return _categoryID; }
    /// Also moves every leaderboard to the category and starts it afresh.
    void setCategoryID(std::optional<std::string> categoryID);
    LDLeaderboardTimeScope timeScope() const { return _timeScope; }
    /// Also moves every leaderboard to the scope and starts it afresh.
    void setTimeScope(LDLeaderboardTimeScope scope);
    /// Asked of the section for a column that has no leaderboard.
    LDLeaderboardPlayerScope playerScope() const { return _playerScope; }
    void setPlayerScope(LDLeaderboardPlayerScope scope) { _playerScope = scope; }
    bool allowsFriendSelection() const { return _allowsFriendSelection; }
    void setAllowsFriendSelection(bool allows) { _allowsFriendSelection = allows; }
    bool usesUppercaseTitles() const { return _usesUppercaseTitles; }
    void setUsesUppercaseTitles(bool uses) { _usesUppercaseTitles = uses; }
    /// Given to every leaderboard the section makes.
    void setLeaderboardDelegate(std::weak_ptr<LDLeaderboardDelegate> delegate) {
        _leaderboardDelegate = std::move(delegate);
    }

    // Leaderboards.
    /// One per column, in column order; empty until the first refresh.
    const std::vector<Ref<LDSparseLeaderboard>>& leaderboards() const { return _leaderboards; }
    void setLeaderboards(std::vector<Ref<LDSparseLeaderboard>> leaderboards) {
        _leaderboards = std::move(leaderboards);
    }
    const Ref<LDSparseLeaderboard>& friendLeaderboard() const { return _friendLeaderboard; }
    void setFriendLeaderboard(Ref<LDSparseLeaderboard> leaderboard) { _friendLeaderboard = std::move(leaderboard); }
    const Ref<LDSparseLeaderboard>& globalLeaderboard() const { return _globalLeaderboard; }
    void setGlobalLeaderboard(Ref<LDSparseLeaderboard> leaderboard) { _globalLeaderboard = std::move(leaderboard); }
    /// The column's leaderboard; none for a column without one (before the first refresh).
    Ref<LDSparseLeaderboard> leaderboardAtColumn(int column) const;
    /// The first column's, which the name search and the player look-up use.
    Ref<LDSparseLeaderboard> searchableLeaderboard() const { return leaderboardAtColumn(0); }
    /// Makes the subclass's leaderboards; the base makes none.
    virtual void prepareLeaderboards();
    /// A new leaderboard of the section's game and player with these settings.
    Ref<LDSparseLeaderboard> leaderboardForCategoryIDTimeScopePlayerScope(const std::optional<std::string>& categoryID,
                                                                          LDLeaderboardTimeScope timeScope,
                                                                          LDLeaderboardPlayerScope playerScope);
    /// The leaderboard kind this section makes.
    virtual Ref<LDSparseLeaderboard> newLeaderboard() const;
    /// Lets go of the older pages of every leaderboard.
    void purgeCachedData();
    void didReceiveMemoryWarning();

    // Loading.
    /// Loads every leaderboard's requested range. The handler always gets none: a column's error stays in its
    /// leaderboard and shows in the header row.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override;
    /// Loads a page of `leaderboard`, makes it the current page and loads its players.
    void loadScoresForLeaderboardInRangeWithCompletionHandler(const Ref<LDSparseLeaderboard>& leaderboard,
                                                              LDRange range, Handler handler);
    /// Loads and caches the players of the scores that name one; the handler runs on the main queue.
    void loadPlayersForScoresForLeaderboardWithCompletionHandler(const std::vector<Ref<LDScore>>& scores,
                                                                 const Ref<LDSparseLeaderboard>& leaderboard,
                                                                 Handler handler);

    // Players and their names.
    void cachePlayer(const Ref<LDPlayer>& player);
    bool isPlayerCached(const std::optional<std::string>& playerID) const;
    Ref<LDPlayer> playerForPlayerID(const std::optional<std::string>& playerID) const;
    Ref<LDPlayer> playerForScore(const Ref<LDScore>& score) const;
    Ref<SysAttributedString> playerDisplayNameForPlayerID(const std::optional<std::string>& playerID) const;

    // The row model.
    int numberOfContentColumnsInTableView(const Ref<LDTableView>& table) override;
    int sectionScoreCountInTableViewColumn(const Ref<LDTableView>& table, int column);
    int sectionShowcasedScoreCountInTableViewColumn(const Ref<LDTableView>& table, int column);
    int sectionItemCountInTableViewColumn(const Ref<LDTableView>& table, int column) override;
    int sectionContentRowCountInTableViewColumn(const Ref<LDTableView>& table, int column) override;
    int sectionHeaderRowCountInTableViewColumn(const Ref<LDTableView>& table, int column) override;
    int sectionFooterRowCountInTableViewColumn(const Ref<LDTableView>& table, int column) override;
    bool tableViewIsShowcasedScoreRow(const Ref<LDTableView>& table, int row);
    /// The row less the header rows, whatever the column.
    int tableViewItemIndexForRow(const Ref<LDTableView>& table, int row);
    Ref<SysObject> tableViewItemAtIndexColumn(const Ref<LDTableView>& table, int index, int column) override;
    Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>& table, int index) override;
    Ref<LDScore> tableViewScoreAtIndexColumn(const Ref<LDTableView>& table, int index, int column);
    /// The index of the player's score in the searchable leaderboard's current page, or `notFound`.
    std::uint32_t tableViewIndexOfItemForPlayerID(const Ref<LDTableView>& table, const std::string& playerID);
    Ref<SysObject> tableViewObjectForIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    int columnCountInTableView(const Ref<LDTableView>& table) override;
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>& table, int row) override;

    // Titles.
    double sectionHeaderHeightInTableView(const Ref<LDTableView>& table) override;
    std::string tableViewHeaderTextForLeaderboardUppercase(const Ref<LDTableView>& table,
                                                           const Ref<LDSparseLeaderboard>& leaderboard, bool uppercase);
    std::optional<std::string> currentSectionHeaderTitleInTableView(const Ref<LDTableView>& table) override;

    // Search.
    bool isSearching() const { return _searching; }
    void filterWithSearchText(const std::string& text) override;

    // Scrolling.
    bool _shouldApplyExpensiveContentsFromLeaderboardToTableView(const Ref<LDSparseLeaderboard>& leaderboard,
                                                                 const Ref<LDTableView>& table);
    /// Loads the pages and players of the visible rows of each column and fills their cells again as each
    /// column finishes; the handler runs once, after every column.
    void tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(const Ref<LDTableView>& table,
                                                                           const std::vector<SysIndexPath>& paths,
                                                                           std::function<void()> handler) override;
    void forwardHandlePressGestureForTableView(const Ref<SysGestureRecognizer>& gesture, const Ref<LDTableView>& table);

    // Show more.
    std::vector<SysIndexPath> tableViewIndexPathsForLeaderboardRangeInSection(const Ref<LDTableView>& table,
                                                                              LDRange range, std::size_t section);
    /// Shows the next ranks of every column and loads their window.
    void tableViewShowMoreInSection(const Ref<LDTableView>& table, std::size_t section);

    // Selection.
    bool canSelectPlayer(const Ref<LDPlayer>& player) const;
    std::optional<SysIndexPath> tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                             const SysIndexPath& path) override;
    void tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    /// Sends the score's player, when it is known, instead of the score.
    void tableViewDidSelectItem(const Ref<LDTableView>& table, const Ref<SysObject>& item) override;

    // Cells. Every value that changes how a cell is built is written into its reuse identifier, so a reused
    // cell is always built as its row needs and only its contents are prepared again.
    /// A new row cell of the section's kind.
    virtual Ref<LDLeaderboardCell>
    newLeaderboardCell(const std::string& reuseIdentifier, SysTableViewStyle tableStyle = SysTableViewStyle::grouped,
                       LDCellBackgroundStyle backgroundStyle = LDCellBackgroundStyle::tableCell) const;
    /// New contents for one column of a score row.
    virtual Ref<SysView> newLeaderboardCellContents() const;
    std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>& table) override;
    std::string tableViewReuseIdentifierForRowColumn(const Ref<LDTableView>& table, int row, int column);
    std::vector<std::string> tableViewReuseIdentifiersForRow(const Ref<LDTableView>& table, int row);
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>& table, int row) override;
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>& cell,
                                                            const SysIndexPath& path) override;
    Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>& table, const Ref<SysView>& contents,
                                                 const Ref<SysObject>& item) override;
    virtual Ref<SysView> tableViewPrepareContentsForItemColumn(const Ref<LDTableView>& table,
                                                               const Ref<SysView>& contents, const Ref<SysObject>& item,
                                                               int column);
    Ref<LDTableViewCell> tableViewCellForRowAtIndexPath(const Ref<LDTableView>& table,
                                                        const SysIndexPath& path) override;
    Ref<LDTableViewCell> tableViewScoreCellWithIdentifiersAtIndexPath(const Ref<LDTableView>& table,
                                                                      const std::vector<std::string>& identifiers,
                                                                      const SysIndexPath& path);
    /// "LOADING" while a show more runs, else how many more it would show.
    void updateStatusViewInTableView(const Ref<LDTableView>& table);
    Ref<LDTableViewCell> tableViewStatusCellWithIdentifierAtIndexPath(const Ref<LDTableView>& table,
                                                                      const std::string& identifier,
                                                                      const SysIndexPath& path);
    Ref<LDTableViewCell> tableViewHeaderCellWithIdentifierAtIndexPath(const Ref<LDTableView>& table,
                                                                      const std::string& identifier,
                                                                      const SysIndexPath& path);
    bool showPortraitForScoreAtRow(int row) const;
    double tableViewBaseHeightForScoreRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
        return 44.0;
    }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override;
    /// Sets the insets that set the showcased rows off from the others.
    void tableViewWillDrawCellForRowAtIndexPath(const Ref<LDTableView>& table, const Ref<LDTableViewCell>& cell,
                                                const SysIndexPath& path) override;

    /// The label of the show-more row, once that row has been made.
    const Ref<LDSectionHeader>& statusView() const { return _statusView; }
    void setStatusView(Ref<LDSectionHeader> view) { _statusView = std::move(view); }

protected:
    /// Keeps `leaderboard` and gives it the section's delegate.
    Ref<LDSparseLeaderboard> adopt(Ref<LDSparseLeaderboard> leaderboard);

private:
    /// Every column's work of one scroll pass, and the handler that waits for all of it.
    struct ScrollPass;
    void finishScrollColumn(const Ref<LDTableView>& table, const Ref<LDSparseLeaderboard>& leaderboard,
                            std::vector<SysIndexPath> paths, const std::shared_ptr<ScrollPass>& pass);
    void refillCellsAtPaths(const Ref<LDTableView>& table, const Ref<LDSparseLeaderboard>& leaderboard,
                            const std::vector<SysIndexPath>& paths);
    /// The players of the leaderboard's page, its local score and its compare score.
    static std::vector<Ref<LDScore>> scoresWithPlayers(const Ref<LDSparseLeaderboard>& leaderboard);
    static bool isLocalPlayersScore(const Ref<LDScore>& score);
    /// The local player's or the screen player's score.
    bool isOwnScore(const Ref<LDScore>& score) const;
    /// The item at (`index`, `column`) when the column has that many items.
    Ref<LDScore> itemAtIndexColumn(const Ref<LDTableView>& table, int index, int column);
    int searchResultCount() const { return int(visibleItems().size()); }

    Ref<LDGame> _game;
    Ref<LDPlayer> _player;
    std::map<std::string, Ref<SysAttributedString>> _displayNames;
    std::optional<std::string> _categoryID;
    std::optional<std::vector<Ref<LDPlayer>>> _searchPlayers;
    bool _searching = false;
    LDLeaderboardTimeScope _timeScope = LDLeaderboardTimeScope::AllTime;
    LDLeaderboardPlayerScope _playerScope = LDLeaderboardPlayerScope::Global;
    bool _allowsFriendSelection = false;
    bool _usesUppercaseTitles = false;
    std::vector<Ref<LDSparseLeaderboard>> _leaderboards;
    Ref<LDSparseLeaderboard> _friendLeaderboard;
    Ref<LDSparseLeaderboard> _globalLeaderboard;
    std::weak_ptr<LDLeaderboardDelegate> _leaderboardDelegate;
    Ref<LDSectionHeader> _statusView;
    SysSubscription _memoryWarnings;
};

} // namespace ludora
