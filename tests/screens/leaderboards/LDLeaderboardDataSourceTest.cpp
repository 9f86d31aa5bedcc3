/*
 * Checks how the leaderboard's data source arranges its sections, passes a time scope on to them
 * and reports the end of a refresh. The fixture's helper builds one source for a game, the local
 * player and the "speed" category, and the tests then look at the sections it prepared. The
 * refresh test also needs the fixture to serve scores and the main queue to run.
 */
#include "screens/leaderboards/LDLeaderboardsFixture.h"

#include "ludora/screens/leaderboards/LDLeaderboardControlSection.h"
#include "ludora/screens/leaderboards/LDLeaderboardDataSource.h"
#include "ludora/tables/LDGameDetailHeaderSection.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

class LDLeaderboardDataSourceTest : public LDLeaderboardsTest {
protected:
    Ref<LDLeaderboardDataSource> source() {
        auto source = make<LDLeaderboardDataSource>();
        source->setGame(game());
        source->setPlayer(LDLocalPlayer::localPlayer());
        source->setCategoryID("speed");
        // Game, player and category are set before the sections are prepared, and the tests find
        // that category in the friend section.
        source->prepareSections();
        return source;
    }
};

TEST_F(LDLeaderboardDataSourceTest, InsideAGameTheHeaderComesFirstAndHidingKeepsIt) {
    auto s = source();
    ASSERT_EQ(s->headerSections().size(), 2u);
    EXPECT_EQ(s->headerSections()[0], s->gameDetailHeaderSection());
    EXPECT_EQ(s->headerSections()[1], s->controlSection());
    EXPECT_EQ(s->contentSections(), (LDSectionArrayDataSource::Sections{s->friendSection(), s->globalSection()}));
    EXPECT_EQ(s->friendSection()->playerScope(), LDLeaderboardPlayerScope::FriendsOnly);
    EXPECT_EQ(s->globalSection()->playerScope(), LDLeaderboardPlayerScope::Global);
    EXPECT_EQ(s->friendSection()->categoryID(), std::optional<std::string>("speed"));

    EXPECT_TRUE(s->showControlSection());
    s->setShowControlSection(false);
    EXPECT_FALSE(s->showControlSection());
    // Hiding the control section leaves an explicit set of the other three sections; showing it
    // again clears the set altogether, so an empty optional means no filter.
    LDSectionArrayDataSource::SectionSet visible = *s->visibleSections();
    EXPECT_EQ(visible, (LDSectionArrayDataSource::SectionSet{s->gameDetailHeaderSection(), s->friendSection(),
                                                             s->globalSection()}));
    s->setShowControlSection(true);
    EXPECT_FALSE(s->visibleSections());
}

TEST_F(LDLeaderboardDataSourceTest, SameScopeAgainStillBringsTheRibbonBack) {
    auto s = source();
    s->setTimeScope(LDLeaderboardTimeScope::Week);
    EXPECT_EQ(s->globalSection()->timeScope(), LDLeaderboardTimeScope::Week);
    EXPECT_EQ(s->controlSection()->timeScope(), LDLeaderboardTimeScope::Week);
    // The ribbon was tapped to another scope; the same scope again puts it back without touching the rows.
    s->controlSection()->setTimeScope(LDLeaderboardTimeScope::AllTime);
    // Today serves as a marker here: had the repeated Week been passed on to the rows, this
    // section would read Week at the end.
    s->globalSection()->setTimeScope(LDLeaderboardTimeScope::Today);
    s->setTimeScope(LDLeaderboardTimeScope::Week);
    EXPECT_EQ(s->controlSection()->timeScope(), LDLeaderboardTimeScope::Week);
    EXPECT_EQ(s->globalSection()->timeScope(), LDLeaderboardTimeScope::Today);
}

TEST_F(LDLeaderboardDataSourceTest, RefreshEndsOnceAfterBothScoresSections) {
    serve({40, 12});
    auto s = source();
    EXPECT_FALSE(s->loaded());
    int calls = 0;
    s->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>&) { ++calls; });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls > 0; }));
    // Draining the request queue after the first call gives a second completion the chance to
    // arrive, so the count of 1 means something.
    LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s->loaded());
    ASSERT_TRUE(s->globalSection()->globalLeaderboard());
    ASSERT_TRUE(s->friendSection()->friendLeaderboard());
    EXPECT_EQ(s->globalSection()->globalLeaderboard()->maxRange(), 40u);
}

} // namespace
