// The search in a table's header: the player-name filter, and a screen of players searched as a
// player does it (pull down, type, tap the result, cancel).

#include "ludora/tables/LDTableHeaderSearchController.h"
#include "ludora/controls/LDActionRouting.h"
#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/controls/LDInsetCaptiveView.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysSearchField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/tables/LDSearchResultsTableView.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"
#include "ludora/tables/LDTableViewControllerV2.h"
#include "tables/support/TablesTestContents.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// The ID is built before the alias is moved into the record; the other way round it would read a
// moved-from string.
Ref<LDPlayer> player(std::string alias, std::optional<std::string> first = std::nullopt,
                     std::optional<std::string> last = std::nullopt) {
    auto record = make<LDPlayerInternal>();
    record->playerID = "G:" + alias;
    record->alias = std::move(alias);
    record->firstName = std::move(first);
    record->lastName = std::move(last);
    return make<LDPlayer>(record);
}

// First and last name if there is a first name, else the alias. The rows show this text and
// resultRow looks for it letter for letter, accents included.
std::string nameOf(const Ref<LDPlayer>& player) {
    if (player->firstName())
        return *player->firstName() + " " + player->lastName().value_or("");
    return player->alias().value_or("");
}

// Each word may be found in a different name of the same player. For "jo sm", José Smith has "jo"
// in José and "sm" in Smith; Joan Ark has "jo" but nothing with "sm", so she drops out.
TEST(LDTableHeaderSearchPredicate, EveryWordMustOccurInANameIgnoringCaseAndAccents) {
    const auto jose = player("jsmith", "José", "Smith");
    const auto joan = player("joanie", "Joan", "Ark");
    const auto sam = player("Smokey", "Sam", "Joss");
    struct Case {
        const char* text;
        bool jose, joan, sam;
    } cases[] = {
        {"jo sm", true, false, true}, // Sam Joss: "jo" in Joss, "sm" in Smokey
        {"JOSE", true, false, false},       {"josé", true, false, false},
        {"smith jose", true, false, false}, // order of words does not matter
        {"ark", false, true, false},        // last name
        {"okey", false, false, true},       // alias
        {"jo zz", false, false, false},     {"", true, true, true},
        {"  ,. ", true, true, true}, // no words at all
    };
    for (const auto& c : cases) {
        auto matches = LDTableHeaderSearchController::playerNamePredicateForSearchText(c.text);
        EXPECT_EQ(matches(jose), c.jose) << c.text;
        EXPECT_EQ(matches(joan), c.joan) << c.text;
        EXPECT_EQ(matches(sam), c.sam) << c.text;
    }
    // The predicate accepts an object of another kind and answers false, where treating it as a
    // player would fail.
    EXPECT_FALSE(LDTableHeaderSearchController::playerNamePredicateForSearchText("jo")(make<SysObject>()))
        << "only players have names";
}

// Shared by the section that sends it and the screen that handles it, so both sides agree on the
// action and on the type it carries.
const SysAction<Ref<LDPlayer>> pickPlayer{"pickPlayer:"};

/// Players filtered by the player-name predicate; a touched row sends `pickPlayer` up the chain.
class PlayerSection : public SysObject, public LDTableSection {
public:
    // Copies the member all, not the parameter, which has been moved from by then. This needs all
    // to be declared before shown, as it is below.
    explicit PlayerSection(std::vector<Ref<LDPlayer>> players)
        : all(std::move(players))
        , shown(all) {}

    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return int(shown.size()); }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return "player"; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 44; }
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return 10; }
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>&,
                                                            const SysIndexPath& path) override {
        // The contents may be null or of another type; the cast then gives null and a new row is
        // made. A reused row gets its frame and text set again, so nothing of the previous player
        // remains.
        auto row = std::dynamic_pointer_cast<TablesTestContents>(contents);
        if (!row)
            row = make<TablesTestContents>();
        row->label->setFrame({10, 10, 200, 24});
        // at() throws when the table asks for a row the filter has removed. A table that lags
        // behind the section shows up as a failure here.
        row->label->setText(nameOf(shown.at(_ldRow(path))));
        return row;
    }
    void tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) override {
        // The section knows nothing of the screen: the action starts at the table that was
        // touched, be it the main one or the results, and climbs the responder chain to a handler.
        _ldSendActionViaResponder(pickPlayer, table, shown.at(_ldRow(path)));
    }
    // Starts from all and not from shown, so a shorter or empty text brings players back, in their
    // first order. The text is recorded too, which lets a test see that a section was filtered and
    // with what.
    void filterWithSearchText(const std::string& text) override {
        texts.push_back(text);
        auto matches = LDTableHeaderSearchController::playerNamePredicateForSearchText(text);
        shown.clear();
        for (const auto& player : all)
            if (matches(player))
                shown.push_back(player);
    }

    std::vector<Ref<LDPlayer>> all, shown;
    std::vector<std::string> texts;
};

/// A screen of an "Invite" section above the friends; it keeps the player it was handed.
class PickerScreen : public LDTableViewControllerV2 {
public:
    void didConstruct() override {
        // The base class finishes its own construction before the handler is added. The handler
        // stores each player it gets, so a test can also notice a choice that arrives twice.
        LDTableViewControllerV2::didConstruct();
        handleAction(pickPlayer, std::function<void(Ref<LDPlayer>)>([this](Ref<LDPlayer> p) { picked.push_back(p); }));
    }
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const override { return true; }
    std::vector<Ref<LDPlayer>> picked;
};

/// José Smith, Pia Berg, Joan Ark and enough others to fill more than a screen.
std::vector<Ref<LDPlayer>> manyFriends() {
    std::vector<Ref<LDPlayer>> friends{player("jsmith", "José", "Smith"), player("pia", "Pia", "Berg"),
                                       player("joan", "Joan", "Ark")};
    // The letters a to o add 15 players to the 3 above: 18 rows of 44 points are 792 points,
    // enough to scroll the search bar out of sight.
    for (char c = 'a'; c < 'p'; ++c)
        friends.push_back(player(std::string("rik-") + c, "Rik", std::string("Nu") + c));
    return friends;
}

class LDTableHeaderSearchControllerTest : public testing::Test {
protected:
    // The order matters: the screen gets its sections and goes into the window first, and the
    // search is then attached to the screen's table. Friends alone is made searchable. The reload
    // and the second of driver time at the end let the table settle before a test looks at it.
    void show(SysUIDriver& driver, bool inFormSheet = false) {
        source->setHeaderSections({invite});
        source->setContentSections({friends});
        screen->setRetainedSectionDataSource(source);
        screen->setIsInFormSheet(inFormSheet);
        navigation = make<SysNavigationController>(screen);
        driver.window()->setRootViewController(navigation);
        driver.runMainQueue();
        search = LDTableHeaderSearchController::searchControllerForTableView(screen->ldTableView(), screen);
        search->setSearchTableSections({friends});
        screen->ldTableView()->reloadData();
        driver.advance(1);
    }
    /// The label that shows `text` in the results table, when the results are on show.
    Ref<SysView> resultRow(const std::string& text) {
        // The results table can be had even when no search is on show, so being in a window and
        // not being hidden are both checked before its rows count.
        const Ref<SysTableView>& results = search->searchDisplayController()->searchResultsTableView();
        if (!results->window() || results->isHidden())
            return nullptr;
        // Walks the view tree depth first and returns the first label with exactly this text. It
        // is a std::function because a lambda can't call itself by name otherwise.
        std::function<Ref<SysView>(const Ref<SysView>&)> findIn = [&](const Ref<SysView>& view) -> Ref<SysView> {
            if (auto label = std::dynamic_pointer_cast<SysLabel>(view); label && label->text() == text)
                return label;
            for (const auto& subview : view->subviews())
                if (auto found = findIn(subview))
                    return found;
            return nullptr;
        };
        return findIn(results);
    }

    // Has an alias and no first name, so its row reads "Invite Friends". It sits at section 0 and
    // friends at section 1.
    Ref<PlayerSection> invite = make<PlayerSection>(std::vector{player("Invite Friends")});
    Ref<PlayerSection> friends = make<PlayerSection>(manyFriends());
    Ref<LDSectionArrayDataSource> source = make<LDSectionArrayDataSource>();
    Ref<PickerScreen> screen = make<PickerScreen>();
    Ref<SysNavigationController> navigation;
    Ref<LDTableHeaderSearchController> search;
};

TEST_F(LDTableHeaderSearchControllerTest, TheBarStartsOutOfSightInTheHeader) {
    SysUIDriver driver;
    show(driver);
    const Ref<LDTableView>& table = screen->ldTableView();
    EXPECT_EQ(table->tableHeaderView(), search->searchBar());
    EXPECT_TRUE(table->tableHeaderAutohides());
    EXPECT_EQ(table->tableHeaderHidingHeight(), 44.0);
    // Scrolled by exactly the bar's height: the bar lies just above the visible part and the first
    // section starts at the top.
    EXPECT_EQ(table->contentOffset().y, search->searchBar()->bounds().size.height);
    EXPECT_TRUE(screen->shouldDelayTableReloadForDeselectAnimation());
    EXPECT_FALSE(search->isSearchActive());
    EXPECT_TRUE(std::dynamic_pointer_cast<LDSearchResultsTableView>(
        search->searchDisplayController()->searchResultsTableView()));

    // Attaching to the same table again changes nothing.
    Ref<SysSearchBar> bar = search->searchBar();
    search->setTableViewTableController(table, screen);
    EXPECT_EQ(search->searchBar(), bar);
}

TEST_F(LDTableHeaderSearchControllerTest, TypingNarrowsToTheFriendsAndTheResultReachesTheScreen) {
    SysUIDriver driver;
    show(driver);
    const Ref<LDTableView>& table = screen->ldTableView();
    // Pulling down reveals the bar.
    table->setContentOffset({0, 0});
    driver.advance(1);
    // The tap puts the focus in the field; without it the typed text below would have nowhere to
    // go.
    ASSERT_TRUE(driver.tap(search->searchBar()->searchField()));
    EXPECT_TRUE(screen->overlayTouchView()) << "the table lies under a touch-capture overlay while typing";
    driver.type("jo sm");
    driver.advance(1);
    EXPECT_TRUE(search->isSearchActive());
    // Looks at the last text, since typing may filter more than once on the way to the full words.
    EXPECT_EQ(friends->texts.back(), "jo sm");
    EXPECT_TRUE(invite->texts.empty()) << "only the search sections are filtered";
    ASSERT_TRUE(source->visibleSections());
    // The source is narrowed to the searchable sections, which is what hides the invite row from
    // the results.
    EXPECT_EQ(*source->visibleSections(), LDSectionArrayDataSource::SectionSet{friends});

    Ref<SysView> row = resultRow("José Smith");
    ASSERT_TRUE(row) << "the result shows";
    EXPECT_FALSE(resultRow("Pia Berg"));
    EXPECT_FALSE(resultRow("Invite Friends")) << "the other sections are hidden";
    auto results = std::dynamic_pointer_cast<LDTableView>(search->searchDisplayController()->searchResultsTableView());
    ASSERT_TRUE(results);
    // The shadow moves from the main table to the results, so that it is not drawn by both;
    // cancelling brings it back.
    EXPECT_EQ(results->topShadowView(), _ldTopShadowView(screen)) << "the results take the screen's top shadow";
    EXPECT_FALSE(table->topShadowView());

    // The table under the results follows the narrowing, so laying it out asks for no row that is gone.
    EXPECT_EQ(table->numberOfRowsInSection(0), 0u);
    // Friends keeps index 1 although the section before it is hidden, and its one row is José
    // Smith, the sole friend who matches "jo sm".
    EXPECT_EQ(table->numberOfRowsInSection(1), 1u);
    // Forces a layout now, so that a request for a removed row would throw from shown.at inside
    // this test.
    table->setNeedsLayout();
    table->layoutIfNeeded();

    // Covers the whole way of a touch: the results table selects the row, the section looks the
    // player up in its filtered list, and the action climbs to the screen, which stores it once.
    ASSERT_TRUE(driver.tap(row));
    driver.advance(1);
    ASSERT_EQ(screen->picked.size(), 1u);
    EXPECT_EQ(*screen->picked[0]->firstName(), "José");
}

TEST_F(LDTableHeaderSearchControllerTest, NonsenseShowsNoResultsAndCancelRestoresAll) {
    SysUIDriver driver;
    show(driver);
    screen->ldTableView()->setContentOffset({0, 0});
    driver.advance(1);
    ASSERT_TRUE(driver.tap(search->searchBar()->searchField()));
    driver.type("qqxz");
    driver.advance(1);
    // The section itself is empty, so the message that follows comes from a search without matches
    // and not from results that failed to load.
    EXPECT_TRUE(friends->shown.empty());
    Ref<SysView> message = driver.find(search->searchDisplayController()->noResultsMessage());
    ASSERT_TRUE(message) << "the no-results text shows";

    ASSERT_TRUE(search->searchBar()->cancelButton());
    ASSERT_TRUE(driver.tap(search->searchBar()->cancelButton()));
    driver.advance(1);
    EXPECT_EQ(search->searchBar()->text(), "");
    EXPECT_FALSE(search->isSearchActive());
    EXPECT_FALSE(source->visibleSections()) << "every section shows again";
    // Cancelling filters with an empty text instead of merely hiding the results. An empty text
    // has no words, so everyone matches and shown fills up again.
    EXPECT_EQ(friends->texts.back(), "");
    EXPECT_EQ(friends->shown.size(), friends->all.size());
    EXPECT_FALSE(search->searchDisplayController()->isActive());
    EXPECT_FALSE(screen->overlayTouchView());
    EXPECT_EQ(screen->ldTableView()->topShadowView(), _ldTopShadowView(screen)) << "the shadow comes back";
}

TEST_F(LDTableHeaderSearchControllerTest, NewSearchSectionsAreFilteredAtOnceWhileSearching) {
    SysUIDriver driver;
    show(driver);
    // Sets the text without typing or a tap, so the filtering seen below comes from handing over
    // the new sections.
    search->searchBar()->setText("pia");
    search->setSearchTableSections({friends, invite});
    // Invite was not searchable before, so its record holds just this one text: it is filtered
    // once, with the text already in the bar.
    EXPECT_EQ(invite->texts, std::vector<std::string>{"pia"});
    EXPECT_EQ(friends->texts.back(), "pia");
    EXPECT_EQ(source->visibleSections()->size(), 2u);

    // Takes effect within the call: the narrowing is gone before any driver time passes, and both
    // sections get the empty text.
    search->cancelSearchAndDismiss();
    EXPECT_FALSE(source->visibleSections());
    EXPECT_EQ(invite->texts.back(), "");
}

/// A screen that keeps its current choice marked in the results.
class ChoosingScreen : public PickerScreen, public LDSearchResultsSelection {
public:
    // Section 1 is friends, since the results keep the source's section numbers. Row 0 is José
    // Smith, who stays first when "jo" leaves him and Joan Ark.
    std::optional<SysIndexPath> indexPathForSelectionInSearchResults() override { return SysIndexPath{1, 0}; }
};

TEST_F(LDTableHeaderSearchControllerTest, OnTheTabletTheCurrentChoiceStaysMarkedWhileTyping) {
    SysUIDriver driver(SysUIDevice::tablet);
    // Swapped before show, which wires the source, the navigation and the search to whatever
    // screen is set.
    screen = make<ChoosingScreen>();
    show(driver);
    ASSERT_TRUE(driver.tap(search->searchBar()->searchField()));
    driver.type("jo");
    driver.advance(1);
    const Ref<SysTableView>& results = search->searchDisplayController()->searchResultsTableView();
    // The filter reloads the results as the text changes, so the mark has to be in place after
    // typing and not just when the search opens.
    EXPECT_EQ(results->indexPathForSelectedRow(), (SysIndexPath{1, 0}));
}

TEST_F(LDTableHeaderSearchControllerTest, OnTheTabletTheBarSitsInsideAFormSheetOrOverTheDarkGround) {
    {
        // The inner scope ends this driver before the next one is created, so the two tablets
        // never exist side by side.
        SysUIDriver driver(SysUIDevice::tablet);
        show(driver, true);
        auto captive = std::dynamic_pointer_cast<LDInsetCaptiveView>(screen->ldTableView()->tableHeaderView());
        ASSERT_TRUE(captive) << "in a form sheet the bar keeps clear of the sheet's sides";
        // The header is now the wrapper, and the search bar sits inside it. Code that wants the
        // bar has to ask the search controller and not the table.
        EXPECT_EQ(captive->captiveSubview(), search->searchBar());
        EXPECT_EQ(captive->frame().size.height, 44.0);
        EXPECT_EQ(_ldShadowStyle(screen), LDShadowStyle::formSheet);
        EXPECT_FALSE(search->searchDisplayController()->hidesNavigationBar());
    }
    // The second half needs a screen that was never in a form sheet. show replaces the navigation
    // and the search, while the source and the sections are used again.
    screen = make<PickerScreen>();
    {
        SysUIDriver driver(SysUIDevice::tablet);
        show(driver, false);
        // Outside a form sheet the bar is the table's header itself, with no wrapper around it.
        EXPECT_EQ(screen->ldTableView()->tableHeaderView(), search->searchBar());
        EXPECT_EQ(screen->ldTableView()->backgroundStyle(), LDTableBackgroundStyle::darkTiled);
    }
}

} // namespace
} // namespace ludora
