// Table screens driven as a player drives them: pushing, going back, typing and tapping.

#include "ludora/controls/LDButton.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysReachability.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationButton.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDListTableSection.h"
#include "ludora/tables/LDNavigationController.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableHeaderSearchController.h"
#include "ludora/tables/LDTableSectionButtonRow.h"
#include "ludora/tables/LDTableSectionTextField.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewControllerV2.h"
#include "ludora/tables/LDTitledTableSection.h"
#include "tables/support/TablesTestContents.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ludora {
namespace {

class Named : public SysObject {
public:
    explicit Named(std::string name)
        : name(std::move(name)) {}
    std::string name;
};

/// A titled list of friends whose load ends when the test says so.
class SlowFriends : public LDTitledTableSection {
public:
    int sectionItemCountInTableView(const Ref<LDTableView>&) override { return int(names.size()); }
    Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>&, int index) override {
        return index >= 0 && std::size_t(index) < names.size() ? make<Named>(names[std::size_t(index)]) : nullptr;
    }
    Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                 const Ref<SysObject>& item) override {
        auto view = std::dynamic_pointer_cast<TablesTestContents>(contents);
        if (!view)
            view = make<TablesTestContents>();
        auto named = std::dynamic_pointer_cast<Named>(item);
        view->label->setText(named ? named->name : "");
        return view;
    }
    std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>&) override { return "friend"; }
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override {
        ++loads;
        pending = std::move(handler);
    }
    /// Ends the load that runs, with `arrived` as the list.
    void finish(std::vector<std::string> arrived, Ref<SysError> error = nullptr) {
        names = std::move(arrived);
        if (pending)
            std::exchange(pending, nullptr)(error);
    }

    std::vector<std::string> names;
    ErrorHandler pending;
    int loads = 0;
};

/// Shows loading on the table's status view while the sections load, and what went wrong after, as the
/// library's screens do.
class StatusShowingSource : public LDSectionArrayDataSource {
public:
    void tableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>&, const Ref<LDBackgroundView>& view) override {
        view->setLoading(true);
    }
    void tableViewUpdateStatusViewAfterLoadingWithError(const Ref<LDTableView>&, const Ref<LDBackgroundView>& view,
                                                        const Ref<SysError>& error) override {
        view->setLoading(false);
        view->setInfoWithError(error);
    }
};

class LDTableLoadingSceneTest : public testing::Test {
protected:
    void SetUp() override {
        friends->setTitle("Friends");
        friends->setUsesTopCapTitle(false);
        friends->setVisibleItemCount(10);
        source->setContentSections({friends});
        screen->setRetainedSectionDataSource(source);
        navigation = make<LDNavigationController>(make<SysViewController>());
        driver.window()->setRootViewController(navigation);
        driver.runMainQueue();
    }
    void TearDown() override { SysReachability::setRouteTableForTesting({}); }

    Ref<LDBackgroundView> statusView() const {
        return std::dynamic_pointer_cast<LDBackgroundView>(screen->ldTableView()->backgroundView());
    }
    bool spinning() const {
        Ref<LDBackgroundView> view = statusView();
        return view && view->loadingSpinner() && view->loadingSpinner()->isAnimating();
    }
    static std::string loadingText() { return LDLocalizedString("LOADING_LABEL"); }
    /// Sets whether the device has a default route.
    static void setNetworkUp(bool up) {
        std::filesystem::path routes = SysDeviceFolder() / "scene-routes";
        std::ofstream(routes) << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                              << "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
        SysReachability::setRouteTableForTesting(up ? routes : SysDeviceFolder() / "no-such-route-table");
    }
    /// Pushes the list as a player's tap would, and lets the push run.
    void pushList() {
        navigation->pushViewControllerAnimated(screen, true);
        driver.runMainQueue();
    }
    /// Opens another screen over the list and comes back with the Back button.
    void awayAndBack() {
        for (int frame = 0; frame < 20 && navigation->_isTransitioning(); ++frame)
            driver.advance(0.05);
        navigation->pushViewControllerAnimated(make<SysViewController>(), false);
        driver.runMainQueue();
        ASSERT_TRUE(navigation->navigationBar()->backButton());
        ASSERT_TRUE(driver.tap(navigation->navigationBar()->backButton()));
        driver.advance(0.4);
        ASSERT_EQ(navigation->topViewController(), screen);
    }

    SysUIDriver driver;
    Ref<SlowFriends> friends = make<SlowFriends>();
    Ref<StatusShowingSource> source = make<StatusShowingSource>();
    Ref<LDTableViewControllerV2> screen = make<LDTableViewControllerV2>();
    Ref<LDNavigationController> navigation;
};

TEST_F(LDTableLoadingSceneTest, ASlowListShowsLoadingLateThenItsRowsAndLoadsAgainOnlyAfterASecond) {
    pushList();
    ASSERT_EQ(friends->loads, 1);
    // The library's clock also runs with the real one, so the grace period is looked at before any drawing.
    EXPECT_FALSE(spinning()) << "nothing within the grace period";
    EXPECT_FALSE(driver.find(loadingText()));
    driver.advance(0.3);
    EXPECT_TRUE(spinning());
    EXPECT_TRUE(driver.find(loadingText())) << "the loading text shows beside the spinner";

    friends->finish({"Ana", "Ben", "Cy"});
    driver.runMainQueue(); // no drawing: the second below counts from the start of the load
    screen->ldTableView()->layoutIfNeeded();
    EXPECT_FALSE(spinning());
    EXPECT_FALSE(driver.find(loadingText())) << "the status clears";
    EXPECT_EQ(statusView()->status(), " ");
    EXPECT_TRUE(driver.find("Ana"));
    EXPECT_TRUE(driver.find("Cy"));
    auto header = std::dynamic_pointer_cast<LDSectionHeader>(screen->ldTableView()->headerViewForSection(0));
    ASSERT_TRUE(header) << "the rows stand under a section header";
    EXPECT_EQ(header->primaryText(), "Friends");
    ASSERT_TRUE(header->leftOrnamentView());
    EXPECT_TRUE(header->leftOrnamentView()->image());
    ASSERT_TRUE(header->rightOrnamentView());
    EXPECT_TRUE(header->rightOrnamentView()->image());

    // Away to another screen and back, within the second: nothing loads.
    awayAndBack();
    EXPECT_EQ(friends->loads, 1);
    EXPECT_TRUE(driver.find("Ana")) << "the rows stay";

    // Later the same way back loads again.
    driver.advance(1.0);
    awayAndBack();
    EXPECT_EQ(friends->loads, 2);
    friends->finish({"Ana", "Ben", "Cy", "Dee"});
    driver.advance(0.1);
    EXPECT_TRUE(driver.find("Dee"));
}

TEST_F(LDTableLoadingSceneTest, AFailedLoadShowsCannotConnectOnlyWithTheNetworkDownAndNeverTheLoadingText) {
    struct Case {
        bool networkUp;
        std::string info;
    };
    const Case cases[] = {{false, LDLocalizedString("CAN_NOT_CONNECT_TO_ARENET_MESSAGE")}, {true, ""}};
    pushList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.networkUp ? "network up" : "network down");
        setNetworkUp(c.networkUp);
        if (&c != &cases[0]) {
            driver.advance(1.0); // past the window in which a new request is dropped
            awayAndBack();
        }
        driver.advance(0.3);
        ASSERT_TRUE(friends->pending);
        ASSERT_TRUE(spinning());

        friends->finish({}, SysError::make("test", 1));
        driver.advance(0.1);
        EXPECT_FALSE(spinning());
        EXPECT_FALSE(driver.find(loadingText())) << "the loading text is gone";
        EXPECT_EQ(statusView()->status(), " ");
        EXPECT_EQ(statusView()->info(), c.info);
        if (!c.info.empty()) {
            EXPECT_TRUE(driver.find(c.info)) << "the player reads why";
        }
    }
}

// Scene: a form pushed in the library's navigation controller.

const LDTableSectionButtonRow::Action inviteAction{"invite:"};
const LDTableSectionButtonRow::Action playAction{"play:"};

/// Rows above the form, enough to put the form where the keyboard rises.
class Filler : public LDListTableSection {
public:
    int sectionItemCountInTableView(const Ref<LDTableView>&) override { return 4; }
    Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>&, int index) override {
        return make<Named>("Row " + std::to_string(index));
    }
    Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                 const Ref<SysObject>& item) override {
        auto view = std::dynamic_pointer_cast<TablesTestContents>(contents);
        if (!view)
            view = make<TablesTestContents>();
        view->label->setText(std::static_pointer_cast<Named>(item)->name);
        return view;
    }
    std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>&) override { return "filler"; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 50; }
};

/// A name field and a row of three buttons, the last without an action; notes what its buttons send.
class FormScreen : public LDTableViewControllerV2 {
public:
    void didConstruct() override {
        LDTableViewControllerV2::didConstruct();
        for (const auto* action : {&inviteAction, &playAction})
            handleAction(*action, std::function<void(Ref<SysResponder>)>(
                                      [this, action](Ref<SysResponder>) { sent.emplace_back(action->name()); }));
        field->setPlaceholder("Name");
        field->setAutoresizingMask(SysViewAutoresizingFlexibleWidth); // the row is laid out after it is made
        name->setTextField(field);
        buttons->setButtonTitles({"Invite", "Play", "Later"});
        buttons->setButtonActions({&inviteAction, &playAction, nullptr});
        source->setContentSections({make<Filler>(), name, buttons});
        setRetainedSectionDataSource(source);
    }
    Ref<SysTextField> field = make<SysTextField>();
    Ref<LDTableSectionTextField> name = make<LDTableSectionTextField>();
    Ref<LDTableSectionButtonRow> buttons = make<LDTableSectionButtonRow>();
    Ref<LDSectionArrayDataSource> source = make<LDSectionArrayDataSource>();
    std::vector<std::string> sent;
};

/// Lets the running transitions and what they start in turn end, a frame at a time.
void settle(SysUIDriver& driver) {
    for (int frame = 0; frame < 20; ++frame)
        driver.advance(0.05);
}

TEST(LDTableFormSceneTest, BackWaitsForThePushAndTheFormKeepsClearOfTheKeyboardWithEachButtonItsOwnAction) {
    SysUIDriver driver;
    driver.setKeyboardHeight(216);
    auto home = make<SysViewController>();
    home->setTitle("Home");
    auto navigation = make<LDNavigationController>(home);
    driver.window()->setRootViewController(navigation);
    driver.runMainQueue();

    // Back pressed as the form slides in: the form arrives, then leaves. The button takes touches only once
    // it has faded in, a few hundredths of a second before the screens stop, too short a time to hit on a
    // slow build; so the press is the button's own touch-up, as a tap that reached it sends.
    auto form = make<FormScreen>();
    navigation->pushViewControllerAnimated(form, true);
    driver.advance(0.1);
    ASSERT_TRUE(navigation->_isTransitioning());
    const Ref<SysNavigationButton>& back = navigation->navigationBar()->backButton();
    ASSERT_TRUE(back);
    back->sendActionsForControlEvents(SysControlEventTouchUpInside);
    EXPECT_EQ(navigation->topViewController(), form) << "the push is not cut short";
    settle(driver);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), home);

    form = make<FormScreen>();
    navigation->pushViewControllerAnimated(form, true);
    settle(driver);
    ASSERT_EQ(navigation->topViewController(), form);
    const Ref<LDTableView>& table = form->ldTableView();
    ASSERT_TRUE(driver.tap(form->field));
    driver.runMainQueue();
    ASSERT_TRUE(SysKeyboard::automaticKeyboard()->isVisible());
    driver.type("Pia");
    EXPECT_EQ(form->field->text(), "Pia");
    EXPECT_EQ(table->contentInset().bottom, 216) << "the table leaves room for the keyboard";

    // Scrolled as far as it goes, the buttons stand above the keyboard and answer taps.
    double top = table->contentSize().height + table->contentInset().bottom - table->bounds().size.height;
    table->setContentOffset({0, std::max(top, 0.0)});
    driver.advance(0.1);
    double keyboardTop = driver.window()->bounds().size.height - 216;
    std::vector<Ref<LDButton>> buttons;
    for (const char* title : {"Invite", "Play", "Later"}) {
        auto button = std::dynamic_pointer_cast<LDButton>(driver.find(title));
        if (!button)
            if (Ref<SysView> label = driver.find(title))
                for (Ref<SysView> up = label->superview(); up && !button; up = up->superview())
                    button = std::dynamic_pointer_cast<LDButton>(up);
        ASSERT_TRUE(button) << title;
        DwRect frame = button->convertRectToView(button->bounds(), nullptr);
        EXPECT_LE(frame.maxY(), keyboardTop) << title;
        buttons.push_back(button);
    }
    EXPECT_FALSE(buttons[2]->isEnabled());
    for (const Ref<LDButton>& button : buttons)
        driver.tap(button);
    driver.runMainQueue();
    EXPECT_EQ(form->sent, (std::vector<std::string>{"invite:", "play:"}));
}

// Scene: one public screen shown on both devices.

/// A public screen as the library's screens make one, on a plain navigation controller: framed as a form
/// sheet on the tablet, with the black status bar on the handset while it shows.
class PublicScreen : public SysNavigationController {
public:
    using SysNavigationController::SysNavigationController;
    void viewWillAppear(bool animated) override {
        if (SysScreen::userInterfaceIdiom() == SysUserInterfaceIdiom::pad)
            _ldAddFormSheetFrameImages(self<SysNavigationController>());
        SysNavigationController::viewWillAppear(animated);
        _ldSaveStatusBarStyle(self<SysNavigationController>(), animated);
    }
    void viewWillDisappear(bool animated) override {
        SysNavigationController::viewWillDisappear(animated);
        _ldRestoreStatusBarStyle(self<SysNavigationController>(), animated);
    }
};

/// A list with the header search, attached once it is on show.
class SearchingScreen : public LDTableViewControllerV2 {
public:
    void viewWillAppear(bool animated) override {
        LDTableViewControllerV2::viewWillAppear(animated);
        if (!search)
            search = LDTableHeaderSearchController::searchControllerForTableView(ldTableView(),
                                                                                 self<LDTableViewControllerV2>());
    }
    Ref<LDTableHeaderSearchController> search;
};

int formSheetFramePieces(const Ref<SysView>& view) {
    Ref<SysImage> left = LDUITheme::sharedTheme()->image(LDThemeImage::formSheetFrameLeft);
    int count = 0;
    for (const Ref<SysView>& subview : view->subviews())
        if (auto image = std::dynamic_pointer_cast<SysImageView>(subview))
            count += image->image() == left;
    return count;
}

TEST(LDPublicScreenSceneTest, TheTabletFramesTheSheetOnceAroundTheSearchAndTheHandsetDarkensTheStatusBar) {
    struct Restore {
        ~Restore() { SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle::standard, false); }
    } restore;
    for (SysUIDevice device : {SysUIDevice::tablet, SysUIDevice::handset}) {
        bool tablet = device == SysUIDevice::tablet;
        SCOPED_TRACE(tablet ? "tablet" : "handset");
        SysUIDriver driver(device);
        SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle::blackTranslucent, false); // the game's
        auto game = make<SysViewController>();
        driver.window()->setRootViewController(game);
        driver.runMainQueue();
        auto list = make<SearchingScreen>();
        list->setIsInFormSheet(tablet);
        auto screen = make<PublicScreen>(list);
        if (tablet)
            screen->setModalPresentationStyle(SysModalPresentationStyle::formSheet);

        for (int shown = 0; shown < 2; ++shown) {
            game->presentViewControllerAnimatedCompletion(screen, true);
            driver.advance(1.0);
            ASSERT_EQ(game->presentedViewController(), screen);
            ASSERT_TRUE(list->search);
            if (tablet) {
                EXPECT_EQ(formSheetFramePieces(screen->view()), 1) << "framed once, however often shown";
                EXPECT_EQ(SysApplication::statusBarStyle(), SysStatusBarStyle::blackTranslucent);
                DwEdgeInsets sheet = _ldFormSheetContentInsets(screen);
                ASSERT_GT(sheet.left, 0);
                const Ref<SysSearchBar>& bar = list->search->searchBar();
                DwRect frame = bar->convertRectToView(bar->bounds(), screen->view());
                EXPECT_GE(frame.minX(), sheet.left) << "the bar keeps inside the frame";
                EXPECT_LE(frame.maxX(), screen->view()->bounds().size.width - sheet.right);
            } else {
                EXPECT_EQ(SysApplication::statusBarStyle(), SysStatusBarStyle::blackOpaque);
            }
            game->dismissViewControllerAnimatedCompletion(true);
            driver.advance(1.0);
            EXPECT_FALSE(game->presentedViewController());
            EXPECT_EQ(SysApplication::statusBarStyle(), SysStatusBarStyle::blackTranslucent) << "the game's again";
        }
    }
}

} // namespace
} // namespace ludora
