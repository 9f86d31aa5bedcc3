// The leaderboard's rows: a header row, score rows in their alternating rank colours with ranks of one
// to seven digits (the rank area doubles at four), the local player's green row with its percentile,
// and a row that waits for its score.

#include "Gallery.h"

#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/core/records/LDScoreInternal.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDScore.h"
#include "ludora/screens/leaderboards/LDLeaderboardCell.h"
#include "ludora/screens/leaderboards/LDLeaderboardCellBackgroundView.h"
#include "ludora/screens/leaderboards/LDLeaderboardCellContents.h"
#include "ludora/tables/LDTableView.h"

using namespace ludora;

namespace gallery {

namespace {

using Location = SysTableViewCellSectionLocation;

// Hands out cells that were built beforehand instead of reusing them. The section argument is
// ignored, so this suits a table with a single section.
class Rows : public SysObject, public SysTableViewDataSource {
public:
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return cells.size(); }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath& path) override {
        // Not checked against the end; the row count comes from the same vector, which must not
        // shrink without a reload.
        return cells[path.row()];
    }
    std::vector<Ref<SysTableViewCell>> cells;
};

class Board : public LDTableView {
public:
    using LDTableView::LDTableView;
    // A strong reference, so the data source lives as long as the board does, after boardPage has
    // returned.
    Ref<Rows> rows;
};

// A rank of 0 means there is no score yet: the name is then shown as the placeholder and the score
// text is not used.
struct Row {
    LDLeaderboardCellStyle style;
    std::int32_t rank;
    const char* name;
    const char* score;
    Location location;
};

Ref<LDLeaderboardCell> rowCell(const Row& row) {
    auto cell = make<LDLeaderboardCell>(SysTableViewCellStyle::defaultStyle, "score");
    auto contents = make<LDLeaderboardCellContents>();
    contents->setTheme(LDUITheme::sharedTheme());
    // Gives the percentile its base: rank 90 among 2000 lies within the top 4.5 percent.
    contents->setTotalScores(2000);
    if (row.rank > 0) {
        auto score = make<LDScore>(LDScoreInternal::internalRepresentation());
        score->setRank(row.rank);
        score->setFormattedValue(row.score);
        contents->setScore(score);
        if (row.style == LDLeaderboardCellStyle::highlightedPlayer) {
            // The player comes from the running system here, so the name in the row's data is not
            // read and may stay empty.
            contents->setPlayer(LDLocalPlayer::localPlayer());
        } else {
            auto record = LDPlayerInternal::internalRepresentation();
            record->alias = row.name;
            contents->setPlayer(make<LDPlayer>(record));
        }
        // Read back from the contents, so the player has to be set first, in either branch above.
        contents->setDisplayName(contents->player()->attributedDisplayName());
    } else {
        contents->setPlaceholderString(row.name);
    }
    // The cell takes lists of contents, styles and locations; each gets one entry, to go with the
    // single contents.
    cell->setContentsArray({contents});
    cell->setLeaderboardCellStyles({std::int32_t(row.style)});
    cell->setLeaderboardSectionLocations(std::vector<Location>{row.location});
    cell->setSectionLocationAnimated(row.location, false);
    return cell;
}

Ref<SysView> boardPage() {
    // Six rows of 60 plus 20 make 380. Another row in the list below needs the 6 raised too, as
    // nothing ties the two together.
    auto board = make<Board>(DwRect{0, 0, 320, 6 * 60 + 20}, SysTableViewStyle::grouped);
    board->setRowHeight(60);
    board->setSeparatorStyle(SysTableViewSeparatorStyle::none);
    board->rows = make<Rows>();
    // Colours and places are written out by hand: even and odd take turns, the first row is the
    // top and the last the bottom. The ranks have one, two, four and seven digits, on both sides
    // of the point where the rank area grows.
    const Row rows[] = {
        {LDLeaderboardCellStyle::evenRow, 1, "Ada", "12,400", Location::top},
        {LDLeaderboardCellStyle::oddRow, 42, "Bruno", "9,120", Location::middle},
        {LDLeaderboardCellStyle::evenRow, 1234, "Cleo", "4,002", Location::middle},
        {LDLeaderboardCellStyle::oddRow, 1234567, "Dmitri", "12", Location::middle},
        {LDLeaderboardCellStyle::highlightedPlayer, 90, "", "7,310", Location::middle},
        {LDLeaderboardCellStyle::header, 0, "Loading\u2026", "", Location::bottom},
    };
    // The cells are all made before the data source is set, so the reload finds the full count.
    for (const Row& row : rows)
        board->rows->cells.push_back(rowCell(row));
    board->setDataSource(board->rows);
    board->reloadData();
    board->layoutIfNeeded();
    // The fills follow the table's ground, so they draw again once the rows have their places.
    for (const Ref<SysTableViewCell>& cell : board->rows->cells)
        for (const Ref<SysView>& background : {cell->backgroundView(), cell->selectedBackgroundView()})
            if (background)
                background->setNeedsDisplay();
    return board;
}

} // namespace

std::vector<Section> leaderboardRowSections() {
    // The width is not used: the board is 320 wide and stands alone, without a grid.
    return {{"Leaderboard rows", [](double) {
                 return boardPage();
             }}};
}

} // namespace gallery
