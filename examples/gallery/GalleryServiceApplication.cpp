// The rows of the service's own application: games with a player's record, a friend's game, games on
// sale and a recommendation; and the comparison of achievements with a friend.

#include "Gallery.h"

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDGameRecordInternal.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/store/SysStoreItem.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/achievements/LDAchievementCompareCellContent.h"
#include "ludora/screens/achievements/LDAchievementCompareHeaderCellContents.h"
#include "ludora/screens/achievements/LDAchievementCompareSectionHeader.h"
#include "ludora/screens/games/LDFriendGameCellContents.h"
#include "ludora/screens/games/LDGameCellContents.h"
#include "ludora/screens/games/LDGameRecommendationCellContents.h"
#include "ludora/screens/games/LDPurchasableGameCellContents.h"

using namespace ludora;

namespace gallery {

namespace {

/// The row over a strip of the table's ground, as a table shows it.
Ref<SysView> onGround(const Ref<SysView>& row, DwRect frame) {
    // The same frame places the ground in its parent and the row in the ground, so its origin has
    // to be 0, 0, as it is in each call here. Any other origin would shift the row twice.
    auto ground = make<SysView>(frame);
    ground->setBackgroundColor(SysColor::colorWithPatternImage(LDUITheme::sharedTheme()->backgroundImage()));
    row->setFrame(frame);
    ground->addSubview(row);
    // Laid out by hand once the frame is set, as there is no table here to do it.
    row->layoutIfNeeded();
    return ground;
}

// Makes a game from a record filled in by hand. A count of 0 also marks the game as having no
// achievements, so the flag and the number cannot disagree.
Ref<LDGame> game(const std::string& name, std::uint32_t achievements, bool leaderboards) {
    auto record = make<LDGameInternal>();
    record->bundleIdentifier = "org.example." + name;
    record->name = name;
    record->supportsAchievements = achievements > 0;
    record->numberOfAchievements = achievements;
    record->supportsLeaderboards = leaderboards;
    record->valid = true;
    return make<LDGame>(record);
}

// The ID is derived from the alias, "Kim" giving "G:Kim", so two players with the same alias would
// share an ID.
Ref<LDPlayer> player(const std::string& alias) {
    auto record = make<LDPlayerInternal>();
    record->playerID = "G:" + alias;
    record->alias = alias;
    return make<LDPlayer>(record);
}

// Joins a player and a game with the player's results. The internal record takes the game's
// internal record, while the public object takes both public ones. With 12, 3 and 1204 the player
// has earned 12 achievements and is ranked 3 of 1204.
Ref<LDGameRecord> record(const Ref<LDPlayer>& who, const Ref<LDGame>& of, std::uint32_t earned, std::uint32_t rank,
                         std::uint32_t ranked, bool played = true) {
    auto internal = make<LDGameRecordInternal>();
    internal->game = of->internal();
    internal->achievements = earned;
    internal->rank = rank;
    internal->maxRank = ranked;
    // The date lies 26 hours back, so the last play falls on an earlier day whatever the time is
    // now. When played is false the date stays unset, which is what the never-played row needs.
    if (played)
        internal->lastPlayedDate = SysDate::now().adding(-26 * 3600);
    internal->valid = true;
    return make<LDGameRecord>(internal, who, of);
}

// The item's number and title are fixed, so items differ only in what is passed in. The average is
// a share of the full stars, 0.76 for example, and not a number of stars.
Ref<SysStoreItem> storeItem(std::string artist, std::string price, std::int64_t ratings, double average) {
    auto item = make<SysStoreItem>(4711, "Harbour");
    item->setArtistName(std::move(artist));
    item->setPriceText(std::move(price));
    item->setUserRatingCount(ratings);
    item->setAverageUserRating(average);
    return item;
}

Section gameRows() {
    return {"Game rows", [](double width) {
                // One frame serves every row in this section, and the grid takes its height from
                // it, so the friend, sale and recommendation rows all get the height of the plain
                // game row.
                const DwRect frame{0, 0, 300, LDGameCellContents::defaultRowHeight()};
                Grid grid(width, 310, frame.height());
                Ref<LDUITheme> theme = LDUITheme::sharedTheme();
                Ref<LDPlayer> kim = player("Kim");
                Ref<LDGame> tiles = game("Tiles", 40, true);

                auto played = LDGameCellContents::gameCellContentsWithTheme(theme);
                played->setDetails(record(kim, tiles, 12, 3, 1204));
                grid.add(onGround(played, frame), "a played game");
                auto never = LDGameCellContents::gameCellContentsWithTheme(theme);
                // The 1 is how many achievements the game has; the player has earned 0 of them.
                // The final false leaves out the date of the last play.
                never->setDetails(record(kim, game("Skyline", 1, false), 0, 0, 0, false));
                grid.add(onGround(never, frame), "never played, one achievement");
                auto noBoards = LDGameCellContents::gameCellContentsWithTheme(theme);
                // The played argument is left at true, so unlike the row above this one has a
                // date. Its zeros go with a game that has neither achievements nor leaderboards.
                noBoards->setDetails(record(kim, game("Quiet Pond", 0, false), 0, 0, 0));
                grid.add(onGround(noBoards, frame), "no achievements, no leaderboards");

                auto friendRow = LDFriendGameCellContents::friendGameCellContentsWithTheme(theme);
                friendRow->setDetails(record(kim, tiles, 20, 2, 1204));
                // Both records are for the same game, so the row can set them side by side: the
                // friend's rank of 2 is above the local player's 5.
                friendRow->setLocalDetails(record(player("Me"), tiles, 12, 5, 1204));
                // Marks the layout as stale now that both records are in, so the layoutIfNeeded()
                // call in onGround() has work to do.
                friendRow->setNeedsLayout();
                grid.add(onGround(friendRow, frame), "a friend's game, ranked above");

                Ref<LDGame> harbour = game("Harbour", 10, true);
                // The store item is attached before the game goes to a row, so it is there when
                // the row reads the game. The same game serves the next row too.
                harbour->setStoreItem(storeItem("Ludora Labs", "0.99", 1204, 0.76));
                auto sale = LDPurchasableGameCellContents::purchasableGameCellContentsWithTheme(theme);
                sale->setGame(harbour);
                grid.add(onGround(sale, frame), "on sale, 0.76 of the stars");
                auto confirming = LDPurchasableGameCellContents::purchasableGameCellContentsWithTheme(theme);
                confirming->setGame(harbour);
                // The button spans 220 to 292 across, which keeps it inside the row's width of
                // 300.
                confirming->setConfirmationButtonRect({220, 15, 72, 30});
                grid.add(onGround(confirming, frame), "the price gives way to a delete button");
                Ref<LDGame> pond = game("Lantern", 5, false);
                // A count and an average of 0 give the state without ratings.
                pond->setStoreItem(storeItem("Pia Berg", "Free", 0, 0));
                auto recommended = LDGameRecommendationCellContents::gameRecommendationCellContents();
                recommended->setGame(pond);
                recommended->setReasonForRecommending("Kim and 2 friends play it");
                grid.add(onGround(recommended, frame), "recommended, no ratings yet");
                return grid.view();
            }};
}

Section compareRows() {
    return {"Achievement comparison", [](double width) {
                Grid grid(width, 330, 66);
                Ref<LDUITheme> theme = LDUITheme::sharedTheme();
                Ref<SysImage> check = theme->image(LDThemeImage::achievementsCompareCheckMark);

                Ref<LDLocalPlayer> me = LDLocalPlayer::localPlayer();
                // An alias that is already set is kept; "Me" only fills in a missing one, so the
                // header has a name to show.
                if (!me->alias())
                    me->setAlias("Me");
                // The first entry spells out the tuple type, which fixes the element type of the
                // whole list. The second entry relies on that, and its local player converts to a
                // plain player reference.
                for (auto [who, earned, points, caption] :
                     {std::tuple<Ref<LDPlayer>, std::uint32_t, std::uint32_t, const char*>{
                          player("Kim"), 7, 140, "the friend's header, from the left"},
                      {me, 1, 10, "the local player's header, from the right"}}) {
                    auto header = make<LDAchievementCompareHeaderCellContents>(DwRect{});
                    header->setTheme(theme);
                    // Both headers go through the same calls, and nothing but the player tells the
                    // friend's from the local one, so the side a header is laid out from follows
                    // from who is set here.
                    header->setPlayer(who);
                    header->setAchievements(earned);
                    header->setPoints(points);
                    auto ground = onGround(header, {0, 0, 320, 61});
                    // Replaces the ground that onGround() has just set. The width of 320 matches
                    // the frame above.
                    ground->setBackgroundColor(
                        SysColor::colorWithPatternImage(theme->headerBackgroundWithGlowForWidth(320)));
                    grid.add(ground, caption);
                }

                auto sectionHeader = make<LDAchievementCompareSectionHeader>();
                sectionHeader->setTheme(theme);
                sectionHeader->setPrimaryText("Achievements");
                sectionHeader->setStyle(LDSectionHeaderStyle::plain);
                sectionHeader->setHorizontalContentInset(9.0);
                grid.add(onGround(sectionHeader, {0, 0, 320, 42}), "the columns' header");

                // The two flags say whether the local player and the friend have the achievement.
                // They choose the icon and the check marks in the loop below.
                struct Row {
                    const char *title, *description, *points;
                    bool mine, theirs;
                    const char* caption;
                } rows[] = {
                    {"First Win", "You won a game.", "10 points", true, true, "both have it"},
                    {"Three in a Row", "Win three games in a row.", "25 points", false, true, "only the friend"},
                    {"Hidden", "", "50 points", false, false, "hidden, neither"},
                };
                for (const Row& r : rows) {
                    auto row = make<LDAchievementCompareCellContent>();
                    row->setTextForLine(r.title, 0);
                    row->setTextForLine(r.description, 1);
                    row->setTextForLine(r.points, 2);
                    // The icon follows the local player alone; the friend's flag affects only the
                    // second check mark.
                    row->setImage(theme->image(r.mine ? LDThemeImage::achievementsDefaultIcon
                                                      : LDThemeImage::achievementsNotStartedIcon));
                    // These insets belong to the icon chosen just above, so the two conditions
                    // have to change together.
                    row->setImageInsets(r.mine ? DwEdgeInsets{2, 2, -2, 2} : DwEdgeInsets{1, 5, -1, 6});
                    // A null image means no check mark. "Three in a Row" gets null here and the
                    // mark in the next call, as only the friend has it.
                    row->setImageCheck0(r.mine ? check : nullptr);
                    row->setImageCheck1(r.theirs ? check : nullptr);
                    grid.add(onGround(row, {0, 0, 320, 61}), r.caption);
                }
                return grid.view();
            }};
}

} // namespace

std::vector<Section> serviceApplicationSections() {
    return {gameRows(), compareRows()};
}

} // namespace gallery
