// The search in a table screen's header, over a list of friends below an invite row: the bar pulled
// into view, a search that leaves one friend, and one that finds nobody.

#include "Gallery.h"

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDShadowAdditions.h"
#include "ludora/tables/LDTableHeaderSearchController.h"
#include "ludora/tables/LDTableSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"
#include "ludora/tables/LDTableViewControllerV2.h"

using namespace ludora;

namespace gallery {

namespace {

// Builds a friends screen with a header search and brings it into a given search state. Names
// holds players as a table section and narrows them with a predicate from the search controller,
// NameRow shows one name, and SearchPanel joins them: sections go to a data source, the source to
// a screen, the screen to a navigation controller, and then the search is attached to the screen's
// table. One Names object serves as both content section and search section, so a filter changes
// the list behind both. An empty text stops before the search becomes active.
Ref<LDPlayer> friendNamed(std::string first, std::string last) {
    auto record = make<LDPlayerInternal>();
    record->playerID = "G:" + first;
    record->alias = first;
    // Moved from only now, after the ID and the alias have taken their copies; moved any earlier,
    // those two could come out empty.
    record->firstName = std::move(first);
    record->lastName = std::move(last);
    return make<LDPlayer>(record);
}

/// A row of one label in the theme's text colour.
class NameRow : public SysView, public LDTableViewCellContents {
public:
    void didConstruct() override {
        SysView::didConstruct();
        label->setBackgroundColor(SysColor::clearColor());
        label->setTextColor(LDUITheme::sharedTheme()->color(LDThemeColor::labelColor));
        label->setFont(LDUITheme::sharedTheme()->font(LDThemeFont::boldTitleFont));
        addSubview(label);
    }
    // Insets of 14 at the sides and 6 above and below turn a row of 320 by 44 into a label of 292
    // by 32.
    void layoutSubviews() override { label->setFrame(bounds().insetBy(14, 6)); }
    // Nothing to reset, as the section sets the label's text each time it prepares a row.
    void prepareForReuse() override {}
    Ref<LDUITheme> theme() const override { return LDUITheme::sharedTheme(); }
    // Ignored: the label took its colour and font from the shared theme at construction, and
    // theme() keeps answering with that one.
    void setTheme(Ref<LDUITheme>) override {}
    Ref<SysLabel> label = make<SysLabel>(DwRect{});
};

/// Names filtered by the player-name search.
class Names : public SysObject, public LDTableSection {
public:
    explicit Names(std::vector<Ref<LDPlayer>> players)
        : all(std::move(players))
        , shown(all) {}
    // Counts the filtered list, the same one the rows are read from, so an index below this count
    // is valid until the next filter.
    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return int(shown.size()); }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return "name"; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 44; }
    double sectionHeaderHeightInTableView(const Ref<LDTableView>&) override { return 10; }
    // Reuses the contents passed in when they are a NameRow. Null or another kind of view makes
    // the cast null, and a new row is returned instead.
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>&,
                                                            const SysIndexPath& path) override {
        auto row = std::dynamic_pointer_cast<NameRow>(contents);
        if (!row)
            row = make<NameRow>();
        // A row past the end of the filtered list throws here, so a table must reload after a
        // filter before it asks for rows again.
        const Ref<LDPlayer>& player = shown.at(path.row());
        row->label->setText(player->firstName().value_or("") + " " + player->lastName().value_or(""));
        return row;
    }
    // Starts from the full list each time, so shortening the text brings names back and their
    // order stays the same. The table is not told from here.
    void filterWithSearchText(const std::string& text) override {
        auto matches = LDTableHeaderSearchController::playerNamePredicateForSearchText(text);
        shown.clear();
        for (const auto& player : all)
            if (matches(player))
                shown.push_back(player);
    }
    // The constructor moves the players into all and copies shown from it, so all must stay
    // declared first: members are initialised in declaration order.
    std::vector<Ref<LDPlayer>> all, shown;
};

/// A table screen in a navigation controller with the search in its header; the panel keeps what the
/// screen is made of.
class SearchPanel : public SysView {
public:
    SearchPanel(const DwRect& frame, std::string text)
        : SysView(frame)
        , _text(std::move(text)) {}

    void didConstruct() override {
        SysView::didConstruct();
        setClipsToBounds(true);
        // The invite row is a header section and is not among the search sections set below, so
        // the search is given the friends alone.
        _source->setHeaderSections({_invite});
        _source->setContentSections({_friends});
        _screen->setTitle("Friends");
        _screen->setRetainedSectionDataSource(_source);
        _navigation = make<SysNavigationController>(_screen);
        const Ref<SysView>& view = _navigation->view();
        view->setFrame(bounds());
        addSubview(view);
        view->layoutIfNeeded();
        const Ref<LDTableView>& table = _screen->ldTableView();
        _search = LDTableHeaderSearchController::searchControllerForTableView(table, _screen);
        _search->setSearchTableSections({_friends});
        _search->searchBar()->setPlaceholder(std::string("Search friends"));
        _ldAdjustShadows(_screen);
        table->reloadData();
        // Pulled down: the bar in view.
        table->setContentOffset({0, 0});
        // No text means the resting state: the panel is laid out with the bar showing and no
        // search begun.
        if (_text.empty()) {
            view->layoutIfNeeded();
            return;
        }
        // What typing does: the bar tells this search first, then the display controller.
        const Ref<SysSearchBar>& bar = _search->searchBar();
        // The notifications below are sent by hand with this same text, so the bar and both
        // receivers agree on what was typed.
        bar->setText(_text);
        _search->searchBarTextDidChange(bar, _text);
        _search->searchDisplayController()->setActive(true);
        _search->searchDisplayController()->searchBarTextDidChange(bar, _text);
        view->layoutIfNeeded();
    }

private:
    std::string _text;
    // The invite row is a made-up player whose two names join into "Invite Friends", which saves a
    // second kind of row.
    Ref<Names> _invite = make<Names>(std::vector{friendNamed("Invite", "Friends")});
    // "jo" begins two first names, José and Joan, but "sm" begins just one last name, so the
    // two-word search has something to tell apart. None of the four names contains "qqxz".
    Ref<Names> _friends = make<Names>(std::vector{friendNamed("José", "Smith"), friendNamed("Pia", "Berg"),
                                                  friendNamed("Joan", "Ark"), friendNamed("Ben", "Okafor")});
    Ref<LDSectionArrayDataSource> _source = make<LDSectionArrayDataSource>();
    Ref<LDTableViewControllerV2> _screen = make<LDTableViewControllerV2>();
    Ref<SysNavigationController> _navigation;
    Ref<LDTableHeaderSearchController> _search;
};

Section headerSearch() {
    return {"Table header search", [](double width) {
                Grid grid(width, 340, 300);
                grid.add(make<SearchPanel>(DwRect{0, 0, 320, 300}, ""), "pulled down");
                grid.add(make<SearchPanel>(DwRect{0, 0, 320, 300}, "jo sm"), "\"jo sm\"");
                grid.add(make<SearchPanel>(DwRect{0, 0, 320, 300}, "qqxz"), "no results");
                return grid.view();
            }};
}

} // namespace

std::vector<Section> headerSearchSections() {
    return {headerSearch()};
}

} // namespace gallery
