// The contents of table rows: a picture and lines, the chevron, a delete button's room, highlighting,
// and the rows of players and recent matches, each over the table's ground.

#include "Gallery.h"

#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/controls/LDPlayerCellContentView.h"
#include "ludora/controls/LDRecentMatchCellContentView.h"
#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameMatch.h"
#include "ludora/players/LDPlayer.h"

using namespace ludora;

namespace gallery {

namespace {

// This one size drives everything in these rows: the ground, the row laid over it and the height
// both grids are given. The grids' 310 leaves 10 beyond its width of 300, so a wider row needs
// that number raised too.
const DwRect rowFrame{0, 0, 300, 64};

/// A picture of a game's icon: a rounded square in one colour.
Ref<SysImage> icon(DwColor colour) {
    Ref<DwContext> context = DwContext::createBitmap({44, 44}, 2);
    DwPath square;
    // The square is inset by 1 on each side of the 44 by 44 bitmap (1 + 42 = 43), which keeps its
    // smoothed edge from being cut off.
    square.addRoundedRect({1, 1, 42, 42}, 8);
    context->setFillColor(colour);
    context->fillPath(square);
    return SysImage::imageWithDwImage(context->makeImage());
}

/// The row over a strip of the table's ground, as a table shows it.
Ref<SysView> onGround(const Ref<SysView>& row) {
    auto ground = make<SysView>(rowFrame);
    ground->setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
    // Whatever frame the row had is replaced, so callers need not size it. It starts at the origin
    // of the ground and covers it whole, and the pattern shows only where the row paints nothing.
    row->setFrame(rowFrame);
    ground->addSubview(row);
    return ground;
}

// Each call builds a new row, so a sample can change its own disclosure, highlight or picture
// without touching the others. Callers finish those changes and then hand the row to onGround().
Ref<LDMultilineCellContentView> gameRow(const std::string& name) {
    auto row = LDMultilineCellContentView::threeLineContentViewWithTheme(LDUITheme::sharedTheme());
    row->setImage(icon(DwColor::rgba(0.75, 0.2, 0.2)));
    // The picture size is set apart from the picture and equals the icon's 44 by 44. It stays in
    // force when a caller later takes the picture away.
    row->setImageSize({44, 44});
    row->setTextForLine("12 of 40 achievements", 0);
    row->setTextForLine(name, 1);
    row->setTextForLine("Rank 3 of 1,204", 2);
    return row;
}

// Fills the internal records first and wraps them in the public player last. An empty status is
// still a present value, unlike std::nullopt, and the "no status" sample passes the empty one.
Ref<LDPlayer> player(const std::string& alias, std::optional<std::string> status) {
    auto record = make<LDPlayerInternal>();
    record->playerID = "G:" + alias;
    record->alias = alias;
    record->status = std::move(status);
    // Three hours back, -10800 seconds, counted from the moment the row is built, so the age shown
    // stays the same whenever the gallery runs.
    record->lastPlayedDate = SysDate::now().adding(-3 * 3600);
    auto game = make<LDGameInternal>();
    game->name = "Tiles";
    record->lastPlayedGame = game;
    return make<LDPlayer>(record);
}

Section multilineRows() {
    // The lambda captures nothing and builds its rows only when it is called with a width, so each
    // call yields fresh views.
    return {"Cell contents", [](double width) {
                Grid grid(width, 310, rowFrame.height());
                grid.add(onGround(gameRow("Tiles")), "three lines, picture");
                auto chevron = gameRow("Tiles");
                chevron->setDisclosureStyle(LDDisclosureStyle::chevron);
                grid.add(onGround(chevron), "chevron");
                auto highlighted = gameRow("Tiles");
                highlighted->setDisclosureStyle(LDDisclosureStyle::chevron);
                highlighted->setHighlighted(true);
                grid.add(onGround(highlighted), "highlighted");
                auto confirming = gameRow("A game with a name too long for its row");
                confirming->setDisclosureStyle(LDDisclosureStyle::chevron);
                // The rectangle is in the row's own coordinates: its right edge is 220 + 72 = 292,
                // 8 short of the row's 300, and 17 + 30 + 17 = 64 centres it in the height.
                confirming->setConfirmationButtonRect({220, 17, 72, 30});
                grid.add(onGround(confirming), "room for a delete button");
                auto boxOnly = gameRow("No picture yet");
                // Only the picture goes; the 44 by 44 size from gameRow() remains, which is what
                // leaves a box to show.
                boxOnly->setImage(nullptr);
                grid.add(onGround(boxOnly), "picture box, no picture");
                auto one = LDMultilineCellContentView::oneLineContentViewWithTheme(LDUITheme::sharedTheme());
                one->setTextForLine("Show all games", 0);
                one->setDisclosureStyle(LDDisclosureStyle::chevron);
                grid.add(onGround(one), "one line");
                return grid.view();
            }};
}

Section playerRows() {
    return {"Player rows", [](double width) {
                Grid grid(width, 310, rowFrame.height());
                auto placeholder = LDPlayerCellContentView::playerContentView();
                placeholder->setPlayer(player("Pia", "Looking for a rematch"));
                grid.add(onGround(placeholder), "status, last game, placeholder photo");
                auto alias = LDPlayerCellContentView::playerContentView();
                alias->setPlayer(player("Ben", ""));
                alias->setShowAlias(true);
                grid.add(onGround(alias), "no status, alias");
                auto noPhoto = LDPlayerCellContentView::playerContentView();
                noPhoto->setPlayer(player("Cara", "Back at six"));
                noPhoto->setShouldShowPhoto(false);
                grid.add(onGround(noPhoto), "without a photo");
                // setPlayer() is never called on this row, so it shows the view's state before any
                // player is given.
                grid.add(onGround(LDPlayerCellContentView::playerContentView()), "no player");
                auto recent = LDRecentMatchCellContentView::recentMatchContentView();
                recent->setPlayer(player("Dora", "Away"));
                auto match = make<LDGameMatch>();
                // Two days back, -172800 seconds. The match carries its own date, separate from
                // the three hours in the player's record.
                match->setDate(SysDate::now().adding(-2 * 86400));
                recent->setMatch(match);
                grid.add(onGround(recent), "recent match");
                return grid.view();
            }};
}

} // namespace

std::vector<Section> cellContentsSections() {
    return {multilineRows(), playerRows()};
}

} // namespace gallery
