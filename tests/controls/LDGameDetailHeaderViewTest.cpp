// The game detail header against a scripted daemon: its layout, the record it loads for the game it
// shows, the ratings it sends and what a refused rating shows.

#include "players/support/LDBoardsFixture.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <set>

using namespace ludora;

namespace {

Ref<LDGame> gameOf(const char* bundle, const char* name = "Tiles") {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = bundle;
    record->name = name;
    return make<LDGame>(record);
}

Ref<LDResponse> recordAnswer(const char* bundle, float rating) {
    auto record = LDGameRecordInternal::internalRepresentation();
    record->game = gameOf(bundle)->internal();
    record->rating = rating;
    record->lastPlayedDate = SysDate::now();
    return LDAnswerOfRecords(std::vector{record});
}

/// Whether a record load asks for the game of `bundle`.
bool asksFor(const LDScriptedDaemon::Request& request, const std::string& bundle) {
    return SysDescribe(LDSentBody(request)).find(bundle) != std::string::npos;
}

/// The rating that a submission sent.
double sentRating(const LDScriptedDaemon::Request& request) {
    return LDSentBody(request)["rating"].doubleValue();
}

} // namespace

class LDGameDetailHeaderViewTest : public LDBoardsTest {
protected:
    void SetUp() override {
        LDBoardsTest::SetUp();
        holdRequests();
        header = make<LDGameDetailHeaderView>();
        header->setFrame({0, 0, 320, LDGameDetailHeaderView::defaultRowHeight()});
    }
    void TearDown() override {
        // Answer what is left, so that the queue empties.
        daemon->setScript(
            [](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, resultAnswer("ok")); });
        std::vector<LDScriptedDaemon::Request> all = daemon->requests();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!answered.count(i))
                daemon->answer(all[i], resultAnswer("ok"));
        header.reset();
        LDBoardsTest::TearDown();
    }

    /// Shows `game` and answers its record load with `rating`.
    void showGame(const Ref<LDGame>& game, float rating) {
        std::size_t before = daemon->requests().size();
        header->setGame(game);
        reply(before, recordAnswer(game->bundleIdentifier()->c_str(), rating));
        ASSERT_TRUE(LDRunMainUntil([&] { return header->gameRecord() != nullptr; }));
    }

    /// Drags across the stars to `stars` of five and lifts the finger.
    void dragTo(SysUIDriver& driver, int stars) {
        driver.render();
        auto control = header->ratingControl();
        DwRect rect = control->rectForRatingStarsWithBounds(control->bounds());
        DwRect onScreen = control->convertRectToView(rect, nullptr);
        double x = onScreen.minX() + rect.size.width * (stars - 0.5) / 5;
        driver.drag({onScreen.minX() + 2, onScreen.midY()}, {x, onScreen.midY()});
    }

    /// Answers the request `index` once it has come.
    void reply(std::size_t index, const Ref<LDResponse>& response) {
        daemon->answer(sent(index), response);
        answered.insert(index);
    }

    Ref<LDGameDetailHeaderView> header;
    std::set<std::size_t> answered;
};

TEST_F(LDGameDetailHeaderViewTest, LaysItsPartsOutInAFixedHeight) {
    header->setSubtitleText("Best times");
    header->layoutIfNeeded();
    EXPECT_EQ(header->sizeThatFits({500, 10}), DwSize(500, 165));
    EXPECT_EQ(header->preferredHeightForOrientation(3), 165);
    EXPECT_EQ(header->subtitleView()->frame().origin.x, 16);
    EXPECT_EQ(header->subtitleView()->frame().size.width, 188);
    EXPECT_EQ(header->titleView()->frame().origin, DwPoint(16, 16));
    EXPECT_EQ(header->iconView()->frame(), DwRect(204, -2, 125, 127));
    EXPECT_EQ(header->dividerView()->frame(), DwRect(2, 117, 316, 2));
    EXPECT_EQ(header->ratingControl()->frame(), DwRect(0, 119, 320, 42));
    EXPECT_EQ(header->subviews().back(), header->iconView()) << "the icon lies over the rest";
    EXPECT_EQ(header->ratingControl()->labelView()->text(), LDLocalizedString("TAP_TO_RATE_GAME"));
}

TEST_F(LDGameDetailHeaderViewTest, ALongNameShrinksOntoTwoLinesAndIsThenCut) {
    auto title = header->titleView();
    header->setGame(gameOf("org.example.long", "Tiles"));
    EXPECT_EQ(title->text(), "TILES");
    header->layoutIfNeeded();
    float fitted = 0;
    title->sizeThatFitsCalculatedFontSize({188, 133}, &fitted);
    EXPECT_EQ(fitted, float(title->font()->pointSize())) << "a short name keeps its size";

    header->setGame(gameOf("org.example.long",
                           "The extraordinarily long and winding name of a game that never ends at all, not ever"));
    header->layoutIfNeeded();
    title->sizeThatFitsCalculatedFontSize({188, 133}, &fitted);
    EXPECT_EQ(fitted, 24) << "down to the minimum";
    EXPECT_EQ(title->actualLineCount(), 2u);
    EXPECT_LE(title->frame().size.width, 188);
}

TEST_F(LDGameDetailHeaderViewTest, TheSameGameLoadsAgainButKeepsItsTitle) {
    auto game = gameOf("org.example.same");
    showGame(game, 2);
    header->titleView()->setText("SET BY HAND");
    std::size_t before = daemon->requests().size();
    header->setGame(game);
    ASSERT_TRUE(daemon->waitForRequests(before + 1)) << "the record is loaded again";
    EXPECT_EQ(header->titleView()->text(), "SET BY HAND");
    EXPECT_EQ(header->ratingControl()->value(), 2);
}

TEST_F(LDGameDetailHeaderViewTest, ALateRecordOfTheGameShownBeforeIsDropped) {
    auto first = gameOf("org.example.first");
    auto second = gameOf("org.example.second");
    showGame(first, 2);
    header->setGame(second);
    EXPECT_FALSE(header->gameRecord()) << "the first game's record goes with it";
    EXPECT_EQ(header->ratingControl()->value(), 0) << "and so do its stars";
    header->setGame(first);
    header->setGame(second);
    // The second game's answers, and then the first game's late one.
    ASSERT_TRUE(daemon->waitForRequests(4));
    std::size_t late = 0;
    for (std::size_t i = 1; i < 4; ++i) {
        if (asksFor(sent(i), "org.example.first"))
            late = i;
        else
            reply(i, recordAnswer("org.example.second", 4));
    }
    ASSERT_NE(late, 0u);
    ASSERT_TRUE(LDRunMainUntil([&] { return header->gameRecord() != nullptr; }));
    reply(late, recordAnswer("org.example.first", 1));
    ASSERT_TRUE(LDRunMainUntil([&] { return LDDataRequest::requestQueue()->operationCount() == 0; }));
    ASSERT_TRUE(header->gameRecord());
    EXPECT_TRUE(header->gameRecord()->game()->isEqual(*second));
    EXPECT_EQ(header->ratingControl()->value(), 4);
}

TEST_F(LDGameDetailHeaderViewTest, StarsBeforeTheRecordSendNothing) {
    SysUIDriver driver;
    driver.window()->addSubview(header);
    header->setGame(gameOf("org.example.early"));
    ASSERT_TRUE(daemon->waitForRequests(1));
    dragTo(driver, 3);
    EXPECT_EQ(header->ratingControl()->value(), 3) << "the stars change";
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(daemon->requests().size(), 1u) << "but no rating goes out";
    EXPECT_TRUE(driver.shownAlerts().empty());
}

TEST_F(LDGameDetailHeaderViewTest, ALiftOffSendsTheStarsOnceEachTime) {
    SysUIDriver driver;
    driver.window()->addSubview(header);
    auto game = gameOf("org.example.rated");
    showGame(game, 1);
    header->setGame(game); // a second load must not add a second sender
    reply(1, recordAnswer("org.example.rated", 1));
    ASSERT_TRUE(LDRunMainUntil([&] { return LDDataRequest::requestQueue()->operationCount() == 0; }));
    dragTo(driver, 4);
    ASSERT_TRUE(daemon->waitForRequests(3));
    EXPECT_EQ(sentRating(sent(2)), 4);
    reply(2, LDResponse::response());
    ASSERT_TRUE(LDRunMainUntil([&] { return LDDataRequest::requestQueue()->operationCount() == 0; }));
    EXPECT_EQ(header->gameRecord()->rating(), 4);
    EXPECT_EQ(header->ratingControl()->value(), 4);
    LDRunMainFor(std::chrono::milliseconds(30));
    EXPECT_EQ(daemon->requests().size(), 3u) << "one lift-off, one rating";
    EXPECT_TRUE(driver.shownAlerts().empty());
}

TEST_F(LDGameDetailHeaderViewTest, ARefusedRatingShowsTheAlertAndTheStarsGoBack) {
    SysUIDriver driver;
    driver.window()->addSubview(header);
    showGame(gameOf("org.example.refused"), 2);
    dragTo(driver, 5);
    EXPECT_EQ(header->gameRecord()->rating(), 5) << "shown at once";
    reply(1, LDAnswerOfError(3));
    ASSERT_TRUE(LDRunMainUntil([&] { return !driver.shownAlerts().empty(); }));
    auto alert = std::dynamic_pointer_cast<SysAlertView>(driver.shownAlerts().back());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), LDLocalizedString("GAME_RATING_NOT_SENT"));
    EXPECT_EQ(alert->message(), LDLocalizedString("UNABLE_TO_SUBMIT_GAME_RATING"));
    EXPECT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(header->ratingControl()->value(), 2);
    EXPECT_EQ(header->gameRecord()->rating(), 2);
    EXPECT_TRUE(driver.pressAlertButton(LDLocalizedString("OK_BUTTON")));
    driver.advance(0.5);
    EXPECT_TRUE(driver.shownAlerts().empty());
}

TEST(LDGameDetailHeaderView, OnlyARefusedSignInOfTheServiceGetsTheCredentialsText) {
    std::string credentials = LDLocalizedString("LDLOCSTR_GAME_RATING_INVALID_CREDENTIALS");
    std::string general = LDLocalizedString("UNABLE_TO_SUBMIT_GAME_RATING");
    ASSERT_NE(credentials, general);
    auto server = [](std::int64_t status) {
        return serverErrorForCodeWithReason(status, std::nullopt);
    };
    struct Case {
        Ref<SysError> error;
        const std::string& expected;
    };
    const Case cases[] = {
        {userErrorForCodeUnderlyingError(5, server(5072)), credentials},
        {userErrorForCodeUnderlyingError(5, server(5073)), credentials},
        {userErrorForCodeUnderlyingError(5, server(5000)), general},
        {userErrorForCodeUnderlyingError(5), general},
        {userErrorForCodeUnderlyingError(5, SysError::make("OtherDomain", 5072)), general},
        {userErrorForCodeUnderlyingError(3, server(5072)), general},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LDGameDetailHeaderView::ratingFailureMessage(c.error), c.expected) << c.error->description();
}
