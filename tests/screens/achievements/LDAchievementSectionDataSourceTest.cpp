/*
 * Runs the achievement section against a scripted daemon and checks the rows, header titles and
 * status text it produces, then measures how its cells and header paint. The fixture tests choose
 * the daemon's answers first, call refresh(), which pumps the main loop until the completion
 * handler runs, and only then read rows and titles through the table-view methods. Tests of titles
 * and pies also hand achievements to the section directly. The pie cache is reached through a
 * static accessor, so SetUp empties it to keep one test's pictures out of the next. The plain
 * tests at the end need no daemon and compare rectangles or rendered pixels.
 */
#include "screens/achievements/LDAchievementsFixture.h"

#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/screens/achievements/LDAchievementCellContent.h"
#include "ludora/screens/achievements/LDAchievementSectionDataSource.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDSectionHeader.h"

#include <cmath>

namespace ludora {
namespace {

class LDAchievementSectionDataSourceTest : public LDAchievementScreensTest {
protected:
    void SetUp() override {
        // The base SetUp creates `game`, which localRecord() needs, so it has to run first.
        LDAchievementScreensTest::SetUp();
        section = make<LDAchievementSectionDataSource>();
        section->setGameRecord(localRecord());
        background = make<LDBackgroundView>(DwRect{0, 0, 320, 400});
        section->setBgView(background);
        // A pie left by an earlier test would be handed out at once, so the pie test would never
        // see its handler called, and its count of cached pictures would be off.
        LDAchievementSectionDataSource::progressImageCache()->removeAllObjects();
    }

    /// Refreshes and waits for the handler; answers the error it got.
    Ref<SysError> refresh() {
        // A null error is a valid outcome, so completion needs a flag of its own. On a timeout the
        // result is null too, but the expectation below has then already failed the test.
        bool done = false;
        Ref<SysError> got;
        section->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
            got = error;
            done = true;
        });
        EXPECT_TRUE(LDRunMainUntil([&] { return done; }));
        return got;
    }

    // Goes the way a table does: look up the item, then ask for its content view, offering
    // `reused` for recycling. The answer is null if the section returns another kind of view.
    Ref<LDAchievementCellContent> row(int index, Ref<SysView> reused = nullptr) {
        return std::dynamic_pointer_cast<LDAchievementCellContent>(
            section->tableViewPrepareContentsForItem(nullptr, reused, section->tableViewItemAtIndex(nullptr, index)));
    }

    // A line without text reads as "", so the tests can't tell an unset line from an empty one.
    static std::string line(const Ref<LDAchievementCellContent>& view, std::size_t index) {
        return view->lineAtIndex(index)->text().value_or("");
    }

    Ref<LDAchievementSectionDataSource> section;
    Ref<LDBackgroundView> background;
};

// Five descriptions give four rows in description order. "secret" is hidden and has no progress,
// so it is dropped; "begun-secret" is hidden too, but its progress keeps it in the list.
TEST_F(LDAchievementSectionDataSourceTest, ListsTokensPiesAndQuestionMarksButNotUntouchedHiddenOnes) {
    serve({.descriptions = {describe("done", 25), describe("half", 1), describe("secret", 0, true), describe("new", 0),
                            describe("begun-secret", 5, true)},
           .achievements = {{LDBoardsLocalPlayerID,
                             {progress("done", 100), progress("half", 40), progress("begun-secret", 99.9)}}},
           .records = {{LDBoardsLocalPlayerID, recordFor(1, 25)}}});
    EXPECT_FALSE(refresh());

    // An assertion rather than an expectation, because the cases below index rows up to 3.
    ASSERT_EQ(section->sectionItemCountInTableView(nullptr), 4) << "the untouched hidden one is left out";
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    // The points key follows the number: 25 takes the plural, 1 the singular and 0 the zero form.
    // A percentage appears only between the ends, so rows at 100 and rows not started leave it
    // empty. 99.9 is cut to 99, not rounded, so an unfinished achievement doesn't read as 100%.
    struct Case {
        int index;
        std::string title, description, points, percent;
    } cases[] = {
        {0, "done title", "done done", localized("ACHIEVEMENT_POINTS_PLURAL", "25"), ""},
        {1, "half title", "half to do", localized("ACHIEVEMENT_POINTS_SINGULAR", "1"),
         LDFormattedStringFromPercentInteger(40)},
        {2, "new title", "new to do", localized("ACHIEVEMENT_POINTS_ZERO", "0"), ""},
        {3, "begun-secret title", "begun-secret to do", localized("ACHIEVEMENT_POINTS_PLURAL", "5"),
         LDFormattedStringFromPercentInteger(99)},
    };
    for (const Case& c : cases) {
        Ref<LDAchievementCellContent> view = row(c.index);
        ASSERT_TRUE(view);
        EXPECT_EQ(line(view, LDAchievementCellContent::title), c.title) << c.index;
        EXPECT_EQ(line(view, LDAchievementCellContent::description), c.description) << c.index;
        EXPECT_EQ(line(view, LDAchievementCellContent::points), c.points) << c.index;
        EXPECT_EQ(line(view, LDAchievementCellContent::percent), c.percent) << c.index;
        EXPECT_TRUE(view->image()) << c.index;
    }
    // Refs compare by identity: the row must use the theme's own image object, not a picture that
    // merely looks the same.
    EXPECT_EQ(row(2)->image(), theme->image(LDThemeImage::achievementsNotStartedIcon)) << "the question mark";
    EXPECT_EQ(row(0)->imageInsets(), (DwEdgeInsets{2, 2, -2, 2}));
    EXPECT_EQ(row(1)->imageInsets(), (DwEdgeInsets{1, 5, -1, 6}));

    // The 1 comes from the served record, not from counting finished rows. The total of 4 is the
    // game's own count as set by the fixture, which here happens to equal the number of rows; the
    // title test below separates the two.
    EXPECT_EQ(section->currentSectionHeaderTitleInTableView(nullptr),
              localized("ACHIEVEMENT_N1_OF_M2_PLURAL", "1", "4"));
    EXPECT_EQ(section->currentSectionHeaderSecondaryTitleInTableView(nullptr),
              localized("ACHIEVEMENT_POINTS_TALLY_PLURAL", "25"));
    EXPECT_EQ(background->status(), "") << "rows hide the status";
}

TEST_F(LDAchievementSectionDataSourceTest, AnyFailedLoadShowsInTheStatusAndReachesTheHandler) {
    // The descriptions fail; the two loads that succeed may well finish after them.
    for (const char* failing : {"ld-get-game-achievements", "ld-get-games-played"}) {
        // A failure entry takes precedence over the data for the same key, so in the first round
        // the description of "a" is never sent. No achievements are listed in either round, which
        // the daemon answers as an empty list and not as an error.
        serve({.descriptions = {describe("a")},
               .records = {{LDBoardsLocalPlayerID, recordFor(0, 0)}},
               .failures = {{failing, 3}}});
        // Each round starts without rows, so the counts below can't come from the round before.
        section->setAchievements({});
        Ref<SysError> error = refresh();
        EXPECT_TRUE(error) << failing;
        // Rows are built from descriptions: without them there is nothing to list and the status
        // explains why. When only the record fails, "a" is still listed although the handler gets
        // the error.
        if (std::string(failing) == "ld-get-game-achievements") {
            EXPECT_EQ(section->sectionItemCountInTableView(nullptr), 0);
            EXPECT_EQ(background->status(), LDLocalizedString("UNABLE_TO_LOAD_ACHIEVEMENTS"));
        } else {
            EXPECT_EQ(section->sectionItemCountInTableView(nullptr), 1) << "the lists that came still show";
        }
    }
    // Replaces the whole script, failures included. Everything now succeeds with empty lists,
    // which has to read differently from a failed load.
    serve({});
    section->setAchievements({});
    EXPECT_FALSE(refresh());
    EXPECT_EQ(background->status(), LDLocalizedString("NO_ACHIEVEMENTS"));
    EXPECT_FALSE(section->currentSectionHeaderTitleInTableView(nullptr)) << "no title without rows";
}

TEST_F(LDAchievementSectionDataSourceTest, ASectionWithoutARecordLoadsAndReadsAsAGameNotPlayed) {
    // Takes away the record that SetUp gave the section.
    section->setGameRecord(nullptr);
    serve({.descriptions = {describe("a")}});
    EXPECT_FALSE(refresh());
    for (const auto& request : daemon->requests())
        EXPECT_NE(request.key(), "ld-get-games-played") << "no record, nothing to refresh";
    ASSERT_EQ(section->sectionItemCountInTableView(nullptr), 1);
    // One row is listed, yet the title says 0: the count is taken from the game record, not from
    // the rows.
    EXPECT_EQ(section->currentSectionHeaderTitleInTableView(nullptr), localized("ACHIEVEMENT_COUNT_TITLE_ZERO", "0"));
    EXPECT_EQ(section->currentSectionHeaderSecondaryTitleInTableView(nullptr),
              localized("ACHIEVEMENT_POINTS_TALLY_ZERO", "0"));
}

TEST_F(LDAchievementSectionDataSourceTest, TitleKeysFollowTheTotalAndWhetherTheGameWasPlayed) {
    // Without rows there is no title at all, so one achievement is needed. Its count of 1 differs
    // from most totals below, which shows that the total comes from the game.
    section->setAchievements({make<LDAchievement>(progress("a", 0))});
    // The key's ending follows the total, not the earned count: 0 of 1 is singular, 0 of 0 is
    // zero. A game not played drops the earned count, so the 3 in the 1200 case appears nowhere,
    // and large icons select the uppercase keys.
    struct Case {
        std::uint32_t total, earned;
        bool played, large;
        std::string title;
    } cases[] = {
        {1, 0, true, false, localized("ACHIEVEMENT_N1_OF_M2_SINGULAR", "0", "1")},
        {1, 1, true, true, localized("ACHIEVEMENT_N1_OF_M2_UPPERCASE_SINGULAR", "1", "1")},
        {0, 0, true, false, localized("ACHIEVEMENT_N1_OF_M2_ZERO", "0", "0")},
        {1200, 3, false, false,
         localized("ACHIEVEMENT_COUNT_TITLE_PLURAL", LDFormattedStringWithGroupingFromInteger(1200))},
        {2, 0, false, true, localized("ACHIEVEMENT_COUNT_TITLE_UPPERCASE_PLURAL", "2")},
    };
    for (const Case& c : cases) {
        auto gameRecord = make<LDGameInternal>();
        gameRecord->bundleIdentifier = "org.example.titles";
        gameRecord->numberOfAchievements = c.total;
        // An unplayed record differs only in having no last-played date; that alone switches the
        // title to the plain count.
        auto record = recordFor(c.earned, 0, c.played);
        // The record's internal game is still the fixture's, with 4 achievements. The title has to
        // follow the LDGame passed as the last argument, which carries the case's total.
        section->setGameRecord(make<LDGameRecord>(record, localPlayer(), make<LDGame>(gameRecord)));
        section->setUseLargeIcons(c.large);
        EXPECT_EQ(section->currentSectionHeaderTitleInTableView(nullptr), c.title) << c.total << " " << c.played;
    }
}

TEST_F(LDAchievementSectionDataSourceTest, PiesRenderOncePerPercentageAndAReusedRowKeepsItsOwnPicture) {
    auto half = make<LDAchievement>(progress("half", 50));
    bool delivered = false;
    // The call answers at once with the empty track and hands the finished pie to the handler
    // later, on a turn of the main loop.
    Ref<SysImage> track = section->progressImageForAchievementWithCompletionHandler(
        half, [&](const Ref<SysImage>& image) { delivered = image != nullptr; });
    ASSERT_TRUE(track) << "the empty track shows meanwhile";
    ASSERT_TRUE(LDRunMainUntil([&] { return delivered; }));
    // A different achievement at the same 50% must hit the cache, which is therefore keyed by
    // percentage and not by identifier. The handler must stay silent; the refresh further down
    // pumps the main loop, so a late call would be caught as well.
    Ref<SysImage> rendered = section->progressImageForAchievementWithCompletionHandler(
        make<LDAchievement>(progress("other-half", 50)), [](const Ref<SysImage>&) { ADD_FAILURE() << "cached"; });
    EXPECT_NE(rendered, track) << "the same percentage comes from the cache at once";

    // A row asks for a pie, then is reused for an achievement not started before the pie arrives.
    serve({.descriptions = {describe("third"), describe("none")},
           .achievements = {{LDBoardsLocalPlayerID, {progress("third", 33)}}}});
    EXPECT_FALSE(refresh());
    // Row 0 starts the 33% pie and row 1 takes over the same view before the main loop turns
    // again, so the pie is still outstanding when the view changes hands.
    Ref<LDAchievementCellContent> view = row(0);
    row(1, view);
    Ref<SysImage> questionMark = view->image();
    // The pie is cached in the same step that would deliver it.
    ASSERT_TRUE(LDRunMainUntil([] { return LDAchievementSectionDataSource::progressImageCache()->count() >= 2; }));
    // The cache now holds the 50% pie from above and the 33% one, so a misdirected delivery would
    // already have replaced the question mark.
    EXPECT_EQ(view->image(), questionMark);
}

} // namespace
} // namespace ludora

namespace ludora {
namespace {

TEST(LDAchievementCellContent, ThePercentageStandsOnThePictureAndTheTitleKeepsClearOfThePoints) {
    auto view = make<LDAchievementCellContent>();
    view->setFrame({0, 0, 320, 61});
    view->setImage(LDUITheme::sharedTheme()->image(LDThemeImage::achievementsNotStartedIcon));
    view->setTextForLine("40%", LDAchievementCellContent::percent);
    view->setTextForLine("20 points", LDAchievementCellContent::points);
    DwRect box = view->imageRectForContentRect(view->contentRectForBounds(view->bounds()));
    // The rectangle is passed by reference and rewritten to where the line goes. It starts empty,
    // and the width check below proves that it was filled in.
    DwRect percent;
    view->drawLineIndexInRectHighlighted(LDAchievementCellContent::percent, percent, false);
    EXPECT_NEAR(percent.midX(), box.midX(), 0.5);
    EXPECT_NEAR(percent.midY(), box.midY(), 0.5);
    EXPECT_GT(percent.size.width, 0);

    Ref<LDTextElement> points = view->lineAtIndex(LDAchievementCellContent::points);
    DwRect title{60, 10, 250, 20};
    view->drawLineIndexInRectHighlighted(LDAchievementCellContent::title, title, false);
    // The title gives up the width of the points text plus 8 points. If the points were 60 wide,
    // 182 of the 250 would remain.
    EXPECT_DOUBLE_EQ(title.size.width, 250 - SysStringSizeWithFont("20 points", points->font()).width - 8);
    DwRect description{60, 30, 250, 20};
    // The description sits on a lower line and keeps its full width.
    view->drawLineIndexInRectHighlighted(LDAchievementCellContent::description, description, false);
    EXPECT_EQ(description, (DwRect{60, 30, 250, 20}));
}

/// The luminance of a pixel, for contrast ratios.
double luminanceOf(const DwColor& c) {
    // Undoes the sRGB curve for a channel between 0 and 1; near black the curve is a straight
    // line.
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0.
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

TEST(LDAchievementCellContent, ThePercentageReadsOverEitherPartOfThePie) {
    // The pie's filled wedge is yellow like the digits, the rest grey: the digits must stand out of both.
    for (DwColor wedge : {DwColor::rgba(0.95, 0.8, 0.3), DwColor::rgba(0.45, 0.45, 0.45)}) {
        auto view = make<LDAchievementCellContent>();
        view->setFrame({0, 0, 320, 61});
        // A flat bitmap of one colour plays the part of the pie, so contrast inside the
        // percentage's rectangle has to come from the digits and whatever is drawn with them.
        auto fill = DwContext::createBitmap({48, 48}, 2);
        fill->setFillColor(wedge);
        fill->fillRect({0, 0, 48, 48});
        view->setImage(SysImage::imageWithDwImage(fill->makeImage()));
        view->setTextForLine("40%", LDAchievementCellContent::percent);
        DwRect percent;
        // This first call only finds out where the percentage goes; the pixels are taken from the
        // full drawing below.
        view->drawLineIndexInRectHighlighted(LDAchievementCellContent::percent, percent, false);

        auto context = DwContext::createBitmap(view->bounds().size, 2);
        // drawRect paints into the current context, so the bitmap is pushed first and popped again
        // before its image is read.
        DwContext::pushCurrent(context);
        view->drawRect(view->bounds());
        DwContext::popCurrent();
        Ref<DwImage> drawn = context->makeImage();
        // Both start at the opposite end of the range, so the first pixel replaces them. The
        // bitmap has two pixels per point, hence the factor 2 in the loops.
        double lightest = 0, darkest = 1;
        for (int y = int(percent.minY() * 2); y < int(percent.maxY() * 2); ++y)
            for (int x = int(percent.minX() * 2); x < int(percent.maxX() * 2); ++x) {
                double l = luminanceOf(drawn->pixelAt(x, y));
                lightest = std::max(lightest, l);
                darkest = std::min(darkest, l);
            }
        // The usual contrast ratio, for which 4.5 is the accepted minimum for normal text.
        // Luminances of 0.6 and 0.05 give 0.65 / 0.10 = 6.5; a flat picture without digits would
        // give 1.
        EXPECT_GE((lightest + 0.05) / (darkest + 0.05), 4.5) << "over " << wedge.red;
    }
}

TEST(LDAchievementSectionHeader, ThePointsStandApartFromTheCount) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto section = make<LDAchievementSectionDataSource>();
    // One achievement is enough for the title to exist. No record is set, so both header texts are
    // the ones for zero.
    section->setAchievements({make<LDAchievement>(progress("a", 100))});
    auto ground = make<SysView>(DwRect{0, 0, 420, 42});
    // On black, a luminance above 0.1 can be taken for ink.
    ground->setBackgroundColor(SysColor::blackColor());
    auto header = make<LDSectionHeader>();
    header->setTheme(LDUITheme::sharedTheme());
    header->setPrimaryText(section->currentSectionHeaderTitleInTableView(nullptr));
    header->setSecondaryText(section->currentSectionHeaderSecondaryTitleInTableView(nullptr));
    header->setFrame(ground->bounds());
    ground->addSubview(header);
    driver.window()->addSubview(ground);
    header->layoutIfNeeded();
    Ref<DwImage> drawn = driver.snapshot();
    ASSERT_TRUE(drawn);

    DwRect count = header->leftLabel()->convertRectToView(header->leftLabel()->bounds(), nullptr);
    DwRect points = header->rightLabel()->convertRectToView(header->rightLabel()->bounds(), nullptr);
    // Pixels per point, needed because labels are measured in points and the snapshot in pixels.
    double scale = drawn->pixelWidth() / driver.window()->bounds().size.width;
    // Tells whether column x has ink within the height of the count label. The same band of rows
    // is used for the points, so both labels must share a line.
    auto inked = [&](int x) {
        for (int y = int(count.minY() * scale); y < int(count.maxY() * scale); ++y)
            if (luminanceOf(drawn->pixelAt(x, y)) > 0.1)
                return true;
        return false;
    };
    // -1 means no ink found; the assertions after the loops rule that out before the gap is
    // computed.
    int lastOfCount = -1, firstOfPoints = -1;
    // Keeps overwriting and so ends on the last inked column, while the loop after it stops at the
    // first. Measuring ink instead of label frames ignores empty space inside the labels.
    for (int x = int(count.minX() * scale); x < int(count.maxX() * scale); ++x)
        if (inked(x))
            lastOfCount = x;
    for (int x = int(points.minX() * scale); x < int(points.maxX() * scale) && firstOfPoints < 0; ++x)
        if (inked(x))
            firstOfPoints = x;
    ASSERT_GE(lastOfCount, 0);
    ASSERT_GE(firstOfPoints, 0);
    // Glyphs of two texts set edge to edge stand about 3 points apart; a word space more tells them apart.
    EXPECT_GE((firstOfPoints - lastOfCount) / scale, 5.0) << "a gap between the two texts";
}

} // namespace
} // namespace ludora
