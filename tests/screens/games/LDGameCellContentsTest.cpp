/*
 * Checks what the cells of a game list write, draw and forget: rank texts, achievement counts,
 * store prices and ratings, and icons that load late. The tests build a record with recordOf or
 * take the game of the base fixture, hand it to a row, run layoutIfNeeded or updateLines, and read
 * the result back through line or from drawn pixels. Rows cache what they show, so a record or
 * store item changed in place needs setNeedsLayout before the next layout. The last test also
 * talks to the scripted daemon, holding a request open while the row moves to another game.
 */
#include "screens/achievements/LDAchievementsFixture.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/store/SysStoreItem.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDIconKey.h"
#include "ludora/screens/games/LDFriendGameCellContents.h"
#include "ludora/screens/games/LDGameCellContents.h"
#include "ludora/screens/games/LDGameRecommendationCellContents.h"
#include "ludora/screens/games/LDPurchasableGameCellContents.h"

#include <cmath>
#include <mutex>

namespace ludora {
namespace {

class LDGameCellContentsTest : public LDAchievementScreensTest {
protected:
    // Starts from recordFor and overwrites the rank fields and the valid flag on the internal
    // record before wrapping it, so the LDGameRecord sees the final values. The first argument, 1,
    // is the completed count that the handset row test expects as "1" of "4". A rank of 0 means
    // unranked; maxRank is the number of scores the rank is set against.
    Ref<LDGameRecord> recordOf(const Ref<LDPlayer>& player, std::uint32_t rank, std::uint32_t maxRank,
                               bool played = true, bool valid = true) {
        auto internal = recordFor(1, 10, played);
        internal->rank = rank;
        internal->maxRank = maxRank;
        internal->valid = valid;
        return make<LDGameRecord>(internal, player, game);
    }
    // Reads back the text a layout has put into one line. A line without text falls back to a
    // plain string, so callers can compare without unwrapping an optional.
    static std::string line(const Ref<LDMultilineCellContentView>& view, std::size_t index) {
        return view->lineAtIndex(index)->text().value_or("");
    }
    Ref<LDPlayer> kim = make<LDPlayer>(playerRecord("G:kim", "Kim"));
};

// Rank numbers run the other way from their wording: a smaller number is a higher rank. Friend 2
// against local 5 reads as higher, 5 against 2 as lower. Zero has to be sorted out before
// comparing: with {3, 0} the friend is higher because the local player has no rank, although 3 is
// the larger number, and a friend at 0 against a local 0 has no rank to show.
TEST_F(LDGameCellContentsTest, AFriendsRankIsSetAgainstTheLocalPlayers) {
    auto row = LDFriendGameCellContents::friendGameCellContentsWithTheme(LDUITheme::sharedTheme());
    struct Case {
        std::uint32_t theirs, mine;
        const char* key;
    } cases[] = {
        {0, 0, "RANK_NONE"},
        {3, 0, "RANKED_HIGHER_THAN_ME"},
        {5, 2, "RANKED_LOWER_THAN_ME"},
        {2, 5, "RANKED_HIGHER_THAN_ME"},
        {4, 4, "RANKED_ABOUT_SAME_AS_ME"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            row->leaderboardStringWithGameRecord(recordOf(kim, c.theirs, 10), recordOf(localPlayer(), c.mine, 10)),
            LDLocalizedString(c.key))
            << c.theirs << " " << c.mine;

    // The plain row compares with nobody, so the second record may be null. It needs both numbers:
    // rank 1 with a maxRank of 0 still reads as unranked, while 3 of 1200 fills the format, with
    // the total passed through digit grouping.
    auto plain = LDGameCellContents::gameCellContentsWithTheme(LDUITheme::sharedTheme());
    EXPECT_EQ(plain->leaderboardStringWithGameRecord(recordOf(kim, 1, 0), nullptr), LDLocalizedString("RANK_NONE"));
    EXPECT_EQ(plain->leaderboardStringWithGameRecord(recordOf(kim, 3, 1200), nullptr),
              localized("RANK_1_OF_MAX_SCORES_2_FORMAT", "3", LDFormattedStringWithGroupingFromInteger(1200)));
}

TEST_F(LDGameCellContentsTest, TheHandsetRowWritesWhatTheRecordHolds) {
    SysUIDriver driver;
    auto row = LDGameCellContents::gameCellContentsWithTheme(LDUITheme::sharedTheme());
    ASSERT_EQ(row->lines().size(), 3u);
    row->setDetails(recordOf(localPlayer(), 2, 40, true, false));
    row->layoutIfNeeded();
    EXPECT_EQ(line(row, 1), "Four in a Row");
    EXPECT_EQ(line(row, 0), "") << "an invalid record shows only the name";

    row->setDetails(recordOf(localPlayer(), 2, 40));
    row->layoutIfNeeded();
    EXPECT_EQ(line(row, 0), localized("ACHIEVEMENTS_N1_OF_M2_PLURAL", "1", "4"));
    EXPECT_EQ(line(row, 2), LDLocalizedString("NO_LEADERBOARD_DETAILS")) << "the game has no leaderboards";

    auto single = gameRecordOfBundle("org.example.single", 1, 5);
    single->supportsLeaderboards = true;
    auto singleGame = make<LDGame>(single);
    auto internal = recordFor(0, 0, false);
    internal->game = single;
    row->setDetails(make<LDGameRecord>(internal, localPlayer(), singleGame));
    row->layoutIfNeeded();
    EXPECT_EQ(row->game(), singleGame);
    EXPECT_EQ(line(row, 0), localized("ACHIEVEMENTS_N1_OF_M2_SINGULAR", "0", "1"));
    EXPECT_EQ(line(row, 2), LDLocalizedString("GAME_DETAIL_NEVER_PLAYED"));

    // The record is changed underneath the row, and no setter of the row runs. Without
    // setNeedsLayout the row would have no reason to write its lines again. A total of 0 has a
    // text of its own and takes neither the singular nor the plural form.
    single->numberOfAchievements = 0;
    row->setNeedsLayout();
    row->layoutIfNeeded();
    EXPECT_EQ(line(row, 0), LDLocalizedString("NO_ACHIEVEMENTS_DETAILS"));
    EXPECT_TRUE(row->image()) << "a game without a loaded icon shows the default one";
}

// The friend row holds two records, its own details and the local player's. Both are set here so
// that prepareForReuse has something to clear; the game goes along with the details.
TEST_F(LDGameCellContentsTest, ReuseForgetsTheComparedRecordToo) {
    auto row = LDFriendGameCellContents::friendGameCellContentsWithTheme(LDUITheme::sharedTheme());
    row->setDetails(recordOf(kim, 3, 10));
    row->setLocalDetails(recordOf(localPlayer(), 5, 10));
    row->prepareForReuse();
    EXPECT_FALSE(row->details());
    EXPECT_FALSE(row->game());
    EXPECT_FALSE(row->localDetails()) << "a reused row must not compare against another game's rank";
}

TEST_F(LDGameCellContentsTest, AStoreRowShowsPriceAndRatingsAndGivesThePriceUpToAConfirmation) {
    SysUIDriver driver;
    auto item = make<SysStoreItem>(4711, "Four in a Row");
    item->setArtistName("Ludora Labs");
    item->setPriceText("0.99");
    item->setUserRatingCount(1);
    item->setAverageUserRating(0.76);
    // The store item hangs on the game, and the row picks it up in setGame. It is therefore
    // attached before the game is handed over.
    game->setStoreItem(item);
    auto row = LDPurchasableGameCellContents::purchasableGameCellContentsWithTheme(LDUITheme::sharedTheme());
    row->setFrame({0, 0, 320, 61});
    row->setGame(game);
    EXPECT_EQ(row->storeItem(), item);
    row->layoutIfNeeded();
    EXPECT_EQ(line(row, LDPurchasableGameCellContents::artist), "Ludora Labs");
    EXPECT_EQ(line(row, LDPurchasableGameCellContents::name), "Four in a Row");
    EXPECT_EQ(line(row, LDPurchasableGameCellContents::price), "0.99");
    EXPECT_EQ(line(row, LDPurchasableGameCellContents::ratings), localized("USER_RATING_COUNT_SINGULAR", "1"));

    // The rectangle is passed by reference and the draw call narrows it, which is how the test
    // learns the room left for the name. The same variable has to be set back to the full 200
    // before the second call, or it would start from the narrowed width.
    DwRect name{0, 0, 200, 20};
    row->drawLineIndexInRectHighlighted(LDPurchasableGameCellContents::name, name, false);
    EXPECT_LT(name.size.width, 200) << "the name keeps clear of the price";
    // The confirmation button takes x 240 to 320, the right end of the 320 point row. While it has
    // a rectangle the price line is hidden, and the name no longer has to make room for it.
    row->setConfirmationButtonRect({240, 0, 80, 61});
    row->layoutIfNeeded();
    EXPECT_TRUE(row->lineAtIndex(LDPurchasableGameCellContents::price)->isHidden());
    name = {0, 0, 200, 20};
    row->drawLineIndexInRectHighlighted(LDPurchasableGameCellContents::name, name, false);
    EXPECT_EQ(name.size.width, 200) << "with the price hidden the name has its width back";

    // The row keeps the same item object, so a new count reaches the text with the next layout.
    // Zero ratings select a text of their own, as 1 selected the singular form above.
    item->setUserRatingCount(0);
    row->setNeedsLayout();
    row->layoutIfNeeded();
    EXPECT_EQ(line(row, LDPurchasableGameCellContents::ratings), LDLocalizedString("NO_USER_RATINGS"));

    // The recommendation row reuses the artist line for its reason, so the artist set on the item
    // does not show there. Reuse has to drop the reason as well as the item, or the next game
    // would carry the old reason.
    auto recommended = LDGameRecommendationCellContents::gameRecommendationCellContents();
    recommended->setGame(game);
    recommended->setReasonForRecommending("Your friends play it");
    recommended->layoutIfNeeded();
    EXPECT_EQ(line(recommended, LDPurchasableGameCellContents::artist), "Your friends play it");
    recommended->prepareForReuse();
    EXPECT_FALSE(recommended->reasonForRecommending());
    EXPECT_FALSE(recommended->storeItem());
}

// Draws the rating three times, fully lit, fully dark and at 0.76, and uses the first two as
// references for the third. No star shape or colour is written into the test, so it holds for
// whatever pictures the theme has.
TEST_F(LDGameCellContentsTest, TheStoreStarsAreLitToTheAverageRatingInTenths) {
    Ref<SysImage> stars = LDUITheme::sharedTheme()->image(LDThemeImage::ratingStarsForegroundImage);
    ASSERT_TRUE(stars);
    DwSize size = stars->size();
    // Draws one rating into a bitmap exactly as large as the star picture, at scale 1, so that
    // pixel columns equal points. The row draws into the current context, hence the push before
    // and the matching pop after. updateLines is called directly because no layout runs here.
    auto draw = [&](double rating) {
        auto item = make<SysStoreItem>(4711, "Harbour");
        item->setUserRatingCount(3);
        item->setAverageUserRating(rating);
        auto row = LDPurchasableGameCellContents::purchasableGameCellContentsWithTheme(LDUITheme::sharedTheme());
        game->setStoreItem(item);
        row->setGame(game);
        row->updateLines();
        Ref<DwContext> context = DwContext::createBitmap(size, 1);
        DwContext::pushCurrent(context);
        row->drawStoreRatingAtPoint({0, 0});
        DwContext::popCurrent();
        return context->makeImage();
    };
    Ref<DwImage> full = draw(1.0), none = draw(0.0), rated = draw(0.76);
    double edge = size.width * 0.8; // 0.76 rounds to 0.8
    int compared = 0;
    for (int x = 0; x < full->pixelWidth(); ++x) {
        // Columns next to the edge may be blended from both pictures, so they are left out. For a
        // picture 100 wide the edge is 80: the centres of columns 79 and 80 lie 0.5 away and are
        // skipped, while 78 and 81 lie 1.5 away and are compared.
        if (std::abs(x + 0.5 - edge) < 1.5)
            continue;
        for (int y = 0; y < full->pixelHeight(); ++y) {
            DwColor lit = full->pixelAt(x, y), dark = none->pixelAt(x, y), got = rated->pixelAt(x, y);
            // Where the lit and the dark picture agree, a pixel cannot tell which of them was
            // drawn. Only the differing ones count, and the check on compared after the loop keeps
            // the test from passing with nothing compared.
            if (lit == dark)
                continue;
            ++compared;
            EXPECT_EQ(got, x < edge ? lit : dark) << x << ", " << y;
        }
    }
    EXPECT_GT(compared, 0) << "the lit stars differ from the dark ones";
}

// The icon request is held open, the row is given another game, and only then does the answer
// come. The loaded icon must end up in the cache of the game that asked for it, and not in the
// row.
TEST_F(LDGameCellContentsTest, AnIconArrivingAfterTheRowMovedToAnotherGameIsDropped) {
    std::vector<std::string> logged;
    std::mutex lock;
    LDLogSetBitsForTesting(LDLogBitDefault);
    // Lines may be logged from another thread than the test's, so the sink and the waiting
    // predicate below take the same lock around the list.
    SysLog::setSink([&](std::string_view line) {
        std::lock_guard guard(lock);
        logged.emplace_back(line);
    });
    holdRequests();
    // An address of this run alone, so that no icon kept from an earlier run answers at once.
    static int runs = 0;
    std::string address = "https://example.org/late-icon-" + std::to_string(++runs) + ".png";
    auto record = gameRecordOfBundle("org.example.late-icon", 1, 10);
    record->icons = SysDictionary{{LDIconKey("pad-game-list", "phone-game-list"), SysValue(address)}};
    auto late = make<LDGame>(record);
    auto row = LDGameCellContents::gameCellContentsWithTheme(LDUITheme::sharedTheme());
    row->setGame(late);
    row->refreshExpensiveContent();
    Ref<SysImage> meanwhile = row->image();
    ASSERT_TRUE(meanwhile) << "the default icon while the game's loads";
    // Kept by value so that it can be answered after the row has moved on. It is the first request
    // the daemon got, sent by refreshExpensiveContent.
    LDScriptedDaemon::Request load = sent(0);

    row->prepareForReuse();
    row->setGame(game);
    auto icon = DwContext::createBitmap({57, 57}, 1);
    icon->setFillColor(DwColor::rgba(0.9, 0.1, 0.1));
    icon->fillRect({0, 0, 57, 57});
    auto answer = LDResponse::response();
    answer->result = SysValue(SysData::fromString(icon->makeImage()->pngData()));
    daemon->answer(load, answer);
    // The log line is the sign that the late load got as far as the row and was turned away there.
    // Comparing images without waiting for it would also succeed if the answer had simply not
    // arrived yet.
    bool dropped = LDRunMainUntil([&] {
        std::lock_guard guard(lock);
        for (const std::string& line : logged)
            if (line.find("ignoring older load of icon for game") != std::string::npos)
                return true;
        return false;
    });
    // The sink refers to the local list and lock, so it is removed before they go out of scope.
    // The log bits are global too and are put back to 0.
    SysLog::setSink(nullptr);
    LDLogSetBitsForTesting(0);
    EXPECT_TRUE(dropped);
    Ref<SysImage> arrived = late->cachedIconForStyle(LDGameIconStyle::ListWithShine);
    ASSERT_TRUE(arrived) << "the icon came and is kept for the game's next row";
    EXPECT_NE(row->image(), arrived) << "the other game's row does not take it";
}

} // namespace
} // namespace ludora
