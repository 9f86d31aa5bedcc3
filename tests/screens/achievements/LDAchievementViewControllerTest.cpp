/*
 * Checks the achievement screen as a game meets it, from its content and modal presentation to the
 * Done button, and the table controller inside it as it loads. Tests of the presented screen go
 * through a driver's window; tests of loading make the table controller directly, load its view
 * first and then control the daemon's answers. The device.json file and the launch-snapshot flag
 * are shared by the whole process, so TearDown restores both.
 */
#include "screens/achievements/LDAchievementsFixture.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/screens/achievements/LDAchievementSectionDataSource.h"
#include "ludora/screens/achievements/LDAchievementViewController.h"
#include "ludora/screens/achievements/LDAchievementViewControllerPrivate.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDGameDetailHeaderSection.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableView.h"

#include <filesystem>

namespace ludora {
namespace {

// Keeps each finished screen in order, so a test can check both how often Done arrived and for
// which screen.
class Delegate : public LDAchievementViewControllerDelegate {
public:
    void achievementViewControllerDidFinish(const Ref<LDAchievementViewController>& screen) override {
        finished.push_back(screen);
    }
    std::vector<Ref<LDAchievementViewController>> finished;
};

class LDAchievementViewControllerTest : public LDAchievementScreensTest {
protected:
    // The error_code overload keeps remove() from throwing when there is no file, which is normal
    // because only one test writes it. The snapshot flag is cleared here too, in case an assertion
    // ended a test before its own reset.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(SysDeviceFolder() / "device.json", ignored);
        SysApplication::setDrawingLaunchSnapshot(false);
        LDAchievementScreensTest::TearDown();
    }
    // Takes effect on screens that already exist, since the version is consulted when a screen is
    // about to appear. A failed assertion here leaves only this helper; the calling test goes on.
    static void builtAgainst(int version) {
        ASSERT_TRUE(SysJSON::writeFile(SysDeviceFolder() / "device.json",
                                       SysValue(SysDictionary{{"builtAgainstVersion", SysValue(version)}})));
    }
    /// Presents the screen from a plain root of the driver's window.
    static void present(SysUIDriver& driver, const Ref<LDAchievementViewController>& screen, bool animated = false) {
        // The root has to be in the window before it can present anything; advancing the driver
        // afterwards lets the presentation finish.
        auto root = make<SysViewController>();
        driver.window()->setRootViewController(root);
        root->presentViewControllerAnimatedCompletion(screen, animated);
        driver.advance(1);
    }
};

TEST_F(LDAchievementViewControllerTest, ShowsTheGameHeaderOverTheAchievementsWhateverRootItIsGiven) {
    auto given = make<SysViewController>();
    // Both ways of making the screen must end in the same stack of one controller, even when the
    // caller supplies a root.
    for (Ref<LDAchievementViewController> screen :
         {make<LDAchievementViewController>(), LDAchievementViewController::createWithRootViewController(given)}) {
        ASSERT_EQ(screen->viewControllers().size(), 1u);
        auto table = std::dynamic_pointer_cast<LDAchievementViewControllerPrivate>(screen->topViewController());
        ASSERT_TRUE(table) << "the given root is not shown";
        EXPECT_TRUE(table->showRatingControl());
        // Loads the view before the sections are read.
        table->view();
        auto source = std::dynamic_pointer_cast<LDSectionArrayDataSource>(table->retainedSectionDataSource());
        ASSERT_TRUE(source);
        auto sections = source->contentSections();
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_TRUE(std::dynamic_pointer_cast<LDGameDetailHeaderSection>(sections[0]));
        // The second section is the very object the controller exposes, so checking its record
        // also checks the one on show.
        EXPECT_EQ(sections[1], table->achievementViewSection());
        EXPECT_EQ(table->achievementViewSection()->gameRecord(), table->gameRecord());
        // Raw pointers are compared because the two Refs may differ in type; the record must
        // belong to the shared local player itself, not to an equal copy.
        EXPECT_EQ(table->gameRecord()->player().get(), LDLocalPlayer::localPlayer().get());
    }
}

TEST_F(LDAchievementViewControllerTest, ShownWithoutModalPresentationItRaisesInNewerGamesOnly) {
    SysUIDriver driver;
    auto screen = make<LDAchievementViewController>();
    // Nothing has presented the screen and no device.json exists, so the strict behaviour applies.
    // The name and the reason are both compared, as a game may catch and read either.
    try {
        screen->viewWillAppear(false);
        ADD_FAILURE() << "no exception";
    } catch (const SysException& exception) {
        EXPECT_EQ(exception.name(), LDInvalidPresentationException);
        EXPECT_EQ(exception.reason(), "LDAchievementViewController must be presented modally.");
    }
    // The same screen, still not presented, is now tolerated: version 8 turns the exception off.
    builtAgainst(8);
    EXPECT_NO_THROW(screen->viewWillAppear(false));
    // At 9 the screen takes the modal route through present(), which must raise nothing.
    builtAgainst(9);
    auto presented = make<LDAchievementViewController>();
    EXPECT_NO_THROW(present(driver, presented));
    EXPECT_TRUE(presented->isViewLoaded());
}

TEST_F(LDAchievementViewControllerTest, DoneReachesTheDelegateAndWithoutOneDoesNothing) {
    auto screen = make<LDAchievementViewController>();
    screen->donePressed();
    auto delegate = std::make_shared<Delegate>();
    screen->setAchievementDelegate(delegate);
    screen->donePressed();
    // Exactly one entry also shows that the press made without a delegate was dropped and not
    // delivered late.
    ASSERT_EQ(delegate->finished.size(), 1u);
    EXPECT_EQ(delegate->finished[0], screen);
}

TEST_F(LDAchievementViewControllerTest, OnTheTabletItIsAFramedFormSheetWithoutShadows) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto screen = make<LDAchievementViewController>();
    EXPECT_EQ(screen->modalPresentationStyle(), SysModalPresentationStyle::formSheet);
    EXPECT_EQ(screen->formSheetSize(), (DwSize{420, 518}));
    EXPECT_TRUE(screen->modalPresentationDisallowsMixedOrientations());
    EXPECT_EQ(_ldShadowStyle(screen), LDShadowStyle::none);
    // The style, size and shadow above hold from construction; the frame images and the form-sheet
    // state are checked only once the sheet is up.
    present(driver, screen, true);
    EXPECT_TRUE(_ldHasFormSheetImages(screen));
    EXPECT_TRUE(screen->privateController()->isInFormSheet());
    // Only the height shrinks: a bottom inset of 20 would leave 420 by 498.
    EXPECT_EQ(screen->view()->frame().size, (DwSize{420, 518 - _ldFormSheetContentInsets(screen).bottom}))
        << "the sheet, less the frame's bottom";
}

TEST_F(LDAchievementViewControllerTest, AFailedLoadReachesTheUpdateHandlerWhicheverFinishesLast) {
    auto table = make<LDAchievementViewControllerPrivate>(localRecord());
    table->view();
    // The error has to survive in both orders. When it comes first, later successes must not clear
    // it; when it comes last, the handler must not have run before it.
    for (bool failureFirst : {true, false}) {
        // The daemon now leaves requests unanswered, so the test itself decides the order.
        // Clearing the log makes the wait below count this round's requests alone.
        holdRequests();
        daemon->clearRequests();
        bool done = false;
        Ref<SysError> reported;
        table->_ldUpdateContentsWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
            reported = error;
            done = true;
        });
        // The screen's own record refresh, then the section's three loads.
        ASSERT_TRUE(daemon->waitForRequests(4));
        // Two of the four requests have the same key, one from the screen and one from the
        // section. The other two are the descriptions and the player's achievements.
        std::vector<LDScriptedDaemon::Request> records, others;
        for (const auto& request : daemon->requests())
            (request.key() == "ld-get-games-played" ? records : others).push_back(request);
        ASSERT_EQ(records.size(), 2u);
        // Running the main loop briefly lets the failure be handled before anything else is
        // answered; otherwise both rounds could end up testing the same order.
        auto failRecords = [&] {
            for (const auto& request : records)
                daemon->answer(request, LDAnswerOfError(3));
            LDRunMainFor(std::chrono::milliseconds(30));
        };
        if (failureFirst)
            failRecords();
        // An empty list holds no records of any type, so one answer fits both kinds of request.
        for (const auto& request : others)
            daemon->answer(request, LDAnswerOfRecords(std::vector<Ref<LDAchievementInternal>>{}));
        LDRunMainFor(std::chrono::milliseconds(30));
        if (!failureFirst)
            failRecords();
        ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
        EXPECT_TRUE(reported) << (failureFirst ? "failure first" : "failure last");
    }
    serve({}); // what else the screen asked for is answered before the next test
}

TEST_F(LDAchievementViewControllerTest, NothingLoadsDuringTheLaunchSnapshotAndAResetLeavesTheRecordOut) {
    serve({.descriptions = {describe("a")}});
    auto table = make<LDAchievementViewControllerPrivate>(localRecord());
    table->view();
    // Forgets whatever loading the view has asked for, so the emptiness check below covers the
    // update alone.
    daemon->clearRequests();
    SysApplication::setDrawingLaunchSnapshot(true);
    bool called = false;
    // During the launch snapshot the handler isn't called at all, not even with an error, so a
    // caller must not wait for it. The 50 milliseconds give a wrong call time to show up.
    table->_ldUpdateContentsWithCompletionHandlerAndError([&](const Ref<SysError>&) { called = true; });
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(called);
    EXPECT_TRUE(daemon->requests().empty());
    SysApplication::setDrawingLaunchSnapshot(false);

    // Dropping the record doesn't disable loading: the next update still fetches the descriptions
    // and lists "a", but asks for no played games.
    table->_ldResetContents();
    EXPECT_FALSE(table->gameRecord());
    bool done = false;
    table->_ldUpdateContentsWithCompletionHandlerAndError([&](const Ref<SysError>&) { done = true; });
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    // The log hasn't been cleared since before the snapshot, so this covers both updates.
    for (const auto& request : daemon->requests())
        EXPECT_NE(request.key(), "ld-get-games-played");
    ASSERT_TRUE(table->achievementViewSection());
    EXPECT_EQ(table->achievementViewSection()->sectionItemCountInTableView(nullptr), 1);
}

} // namespace
} // namespace ludora
