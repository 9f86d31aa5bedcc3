/*
 * Checks what player rows write in their lines and how their photos arrive, with a scripted daemon
 * answering the photo requests. A row takes a player, fills its lines and shows a cached photo or
 * the placeholder at layout, and loads a missing photo only when refreshExpensiveContent is
 * called. The tests therefore keep to the order setPlayer, layoutIfNeeded,
 * refreshExpensiveContent, with prepareForReuse before a second player. The photo cache is shared
 * by rows and tests alike, so the fixture empties it each time.
 */
#include "core/daemon/LDDataRequestFixture.h"
#include "look/LookTestSupport.h"

#include "ludora/controls/LDPlayerCellContentView.h"
#include "ludora/controls/LDRecentMatchCellContentView.h"
#include "ludora/core/LDCaching.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/core/LDWhenString.h"
#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameMatch.h"
#include "ludora/players/LDPlayer.h"

#include <filesystem>

using namespace ludora;
using ludora::test::LogCapture;

namespace {

std::string png(DwColor color) {
    auto context = DwContext::createBitmap({24, 24}, 1);
    context->setFillColor(color);
    context->fillRect({0, 0, 24, 24});
    return context->makeImage()->pngData();
}

// The identifier becomes part of the address, and servePhotos looks for "red" in the address. So
// the name given to a player also decides the colour of its photo.
std::string addressOf(const std::string& identifier) {
    return "https://pictures.test/players/" + identifier + ".png";
}

Ref<LDPlayer> player(const std::string& identifier, std::optional<std::string> status = "Ready") {
    auto record = make<LDPlayerInternal>();
    record->playerID = identifier;
    record->alias = "alias-" + identifier;
    record->status = std::move(status);
    record->photos = SysDictionary{
        {LDPlayer::photoKeyForSize(LDPlayerCellContentView::photoSizeList), SysValue(addressOf(identifier))}};
    return make<LDPlayer>(record);
}

Ref<LDGame> game(std::optional<std::string> name) {
    auto record = make<LDGameInternal>();
    record->name = std::move(name);
    return make<LDGame>(record);
}

std::string line(const Ref<LDPlayerCellContentView>& view, std::size_t index) {
    return view->lineAtIndex(index)->text().value_or("<none>");
}

/// The centre pixel of what the view shows as its picture.
DwColor centreOf(const Ref<SysImage>& image) {
    const Ref<DwImage>& pixels = image->dwImage();
    return pixels->pixelAt(pixels->pixelWidth() / 2, pixels->pixelHeight() / 2);
}

class LDPlayerCellContentViewTest : public LDDataRequestTest {
protected:
    void SetUp() override {
        LDDataRequestTest::SetUp();
        // The image source's cache and the folder on disk both have to go. A photo left by an
        // earlier test would show at once, and the expected request would never be made.
        LDImageSource::clearCache();
        // With an error code remove_all does not throw on a file system error, so trouble with the
        // folder does not end the test here.
        std::error_code ignored;
        std::filesystem::remove_all(LDImageCacheRoot(), ignored);
    }
    /// Answers each photo at once, red for "red" in the address and blue otherwise.
    void servePhotos() {
        std::string red = png(DwColor::rgba(1, 0, 0)), blue = png(DwColor::rgba(0, 0, 1));
        // The two pictures are captured by value, because the script runs long after servePhotos
        // has returned.
        daemon->setScript([red, blue](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            const SysValue& url = r.header.at("header-url");
            bool isRed = url.string() && url.string()->find("red") != std::string::npos;
            d.answer(r, answerWith(SysData::fromString(isRed ? red : blue)));
        });
    }
    Ref<LDPlayerCellContentView> row() {
        auto view = LDPlayerCellContentView::playerContentView();
        view->setFrame({0, 0, 320, 60});
        return view;
    }
    Ref<LDImageSource> photos =
        LDPlayerCellContentView::imageSourceForPhotoSize(LDPlayerCellContentView::photoSizeList);
};

TEST_F(LDPlayerCellContentViewTest, LastPlayedTexts) {
    auto text = [](const char* key, const std::string& name) {
        return SysFormat(LDLocalizedString(key), name);
    };
    SysDate now = SysDate::now();
    struct Case {
        std::optional<SysDate> date;
        Ref<LDGame> game;
        std::string expected;
    };
    // The ages are ten minutes, an hour in the future, five hours and three days. A future date,
    // as from a clock that runs ahead, counts as just played. A missing date or game means never
    // played, while a game without a name gives an empty text.
    const Case cases[] = {
        {now.adding(-600), game("Tiles"), text("JUST_PLAYED_LAST_PLAYED_GAME_FORMAT", "Tiles")},
        {now.adding(3600), game("Tiles"), text("JUST_PLAYED_LAST_PLAYED_GAME_FORMAT", "Tiles")},
        {now.adding(-5 * 3600), game("Tiles"), text("PLAYED_TODAY_LAST_PLAYED_GAME_FORMAT", "Tiles")},
        {now.adding(-3 * 86400), game("Tiles"), text("LAST_PLAYED_GAME_FORMAT", "Tiles")},
        {std::nullopt, game("Tiles"), LDLocalizedString("PLAYER_DETAIL_NEVER_PLAYED")},
        {now, nullptr, LDLocalizedString("PLAYER_DETAIL_NEVER_PLAYED")},
        {now, game(std::nullopt), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LDPlayerCellContentView::lastPlayedGameStringForDateWithGame(c.date, c.game), c.expected);
    // The loop looks up expected and actual texts in the same table, so it would also pass if
    // every format came back empty. Two different results rule that out.
    EXPECT_NE(text("JUST_PLAYED_LAST_PLAYED_GAME_FORMAT", "Tiles"), text("LAST_PLAYED_GAME_FORMAT", "Tiles"))
        << "the table has the texts";
}

TEST_F(LDPlayerCellContentViewTest, LinesShowStatusNameAndAliasOrLastGame) {
    auto view = row();
    view->layoutIfNeeded();
    EXPECT_EQ(line(view, 0), "");
    EXPECT_EQ(line(view, 2), "") << "no player, empty lines";

    // The status is empty rather than missing, and it has to give the placeholder text all the
    // same.
    auto pia = player("pia", "");
    pia->internal()->lastPlayedDate = SysDate::now().adding(-600);
    pia->setLastPlayedGame(game("Tiles"));
    view->setPlayer(pia);
    view->layoutIfNeeded();
    EXPECT_EQ(line(view, 0), LDLocalizedString("NO_STATUS_PLACEHOLDER"));
    EXPECT_TRUE(view->lineAtIndex(1)->attributedText()) << "the name is styled";
    EXPECT_EQ(line(view, 2), SysFormat(LDLocalizedString("JUST_PLAYED_LAST_PLAYED_GAME_FORMAT"), "Tiles"));

    view->setShowAlias(true);
    // layoutIfNeeded does nothing unless a layout is pending. The test asks for one itself and so
    // does not depend on the setter doing it.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(line(view, 2), _ldQuotedString("alias-pia"));
}

TEST_F(LDPlayerCellContentViewTest, ACachedPhotoShowsInTheFirstLayoutAndAMissingOneLoads) {
    servePhotos();
    auto red = player("red");
    // The photo is stored under its address, the identifier the row will look it up by.
    photos->setImageForIdentifierWithCompletionHandler(SysImage::imageWithData(png(DwColor::rgba(1, 0, 0))),
                                                       addressOf("red"), nullptr);
    auto view = row();
    view->setPlayer(red);
    view->layoutIfNeeded();
    ASSERT_TRUE(view->image());
    EXPECT_FALSE(photos->imageNeedsRefreshImageBrush(view->image(), nullptr)) << "from the cache";
    view->refreshExpensiveContent();
    // A request would reach the daemon only while the main queue runs, so the queue gets 30 ms
    // before the list is checked. Checked at once, it could be empty merely because nothing had
    // run yet.
    LDRunMainFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(daemon->requests().empty()) << "nothing to load";

    auto blue = player("blue");
    view->prepareForReuse();
    view->setPlayer(blue);
    view->layoutIfNeeded();
    EXPECT_EQ(view->image(), photos->defaultImage()) << "the placeholder at once";
    view->refreshExpensiveContent();
    // The placeholder is compared as an object, not by its pixels. Any other object in its place
    // means that the load has finished.
    ASSERT_TRUE(LDRunMainUntil([&] { return view->image() != photos->defaultImage(); }));
    EXPECT_GT(centreOf(view->image()).blue, 0.8);
}

TEST_F(LDPlayerCellContentViewTest, WithoutPhotosNothingShowsAndNothingLoads) {
    servePhotos();
    auto view = row();
    view->setShouldShowPhoto(false);
    view->setPlayer(player("blue"));
    view->layoutIfNeeded();
    EXPECT_FALSE(view->image());
    // The refresh is asked for on purpose: the switch has to hold back the load as well as the
    // picture.
    view->refreshExpensiveContent();
    LDRunMainFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(daemon->requests().empty());
    view->prepareForReuse();
    EXPECT_TRUE(view->shouldShowPhoto()) << "on again for the next player";
}

TEST_F(LDPlayerCellContentViewTest, ARowReusedDuringASlowLoadKeepsTheNewPlayersFace) {
    auto held = HeldRequests::make();
    daemon->setScript(HeldRequests::script(held));
    LogCapture log;
    // The log message is the sign that the late answer was dealt with, so the log bits must be on
    // before the load starts.
    LDLogSetBitsForTesting(LDLogBitDefault | LDLogBitError);

    auto view = row();
    view->setPlayer(player("red"));
    view->layoutIfNeeded();
    view->refreshExpensiveContent();
    // The request for the red photo is kept unanswered, so that its answer can come after the row
    // has moved on.
    LDScriptedDaemon::Request slow = held->at(0);

    // The new script answers later requests at once. The one already held is not touched and waits
    // for the answer given below.
    servePhotos();
    view->prepareForReuse();
    view->setPlayer(player("blue"));
    view->layoutIfNeeded();
    view->refreshExpensiveContent();
    ASSERT_TRUE(LDRunMainUntil([&] { return view->image() != photos->defaultImage(); }));
    EXPECT_GT(centreOf(view->image()).blue, 0.8);

    daemon->answer(slow, answerWith(SysData::fromString(png(DwColor::rgba(1, 0, 0)))));
    // Waiting for the message makes the next check worth something. Without it the picture could
    // still be blue only because the red answer had not been handled yet.
    ASSERT_TRUE(LDRunMainUntil([&] { return log.contains("ignoring older load of icon for player"); }));
    EXPECT_GT(centreOf(view->image()).blue, 0.8) << "never the old player's face";
    LDLogSetBitsForTesting(LDLogBits());
}

TEST_F(LDPlayerCellContentViewTest, RecentMatchRowSaysWhenTheTwoMetUp) {
    auto view = LDRecentMatchCellContentView::recentMatchContentView();
    EXPECT_EQ(view->imageInsets(), (DwEdgeInsets{2, 0, -2, 0}));
    view->setFrame({0, 0, 320, 60});
    // This player has a status, unlike one that has none to show, so the placeholder expected
    // below proves that the row held "Online" back.
    view->setPlayer(player("ben", "Online"));
    auto match = make<LDGameMatch>();
    match->setDate(SysDate::now().adding(-60));
    view->setMatch(match);
    view->setMatched(true);
    view->layoutIfNeeded();
    EXPECT_EQ(line(view, 0), LDLocalizedString("NO_STATUS_PLACEHOLDER")) << "a stranger's status stays hidden";
    std::string when = LDAbsoluteTimeAsWhenString(match->date()->secondsSince1970);
    EXPECT_EQ(line(view, 2), SysFormat(LDLocalizedString("LAST_MATCHED_ON_DATE_FORMAT"), when));
}

} // namespace
