// The search bar in its states, and a search display controller over a list of players, showing
// results and showing its no-results message.

#include "Gallery.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysSearchDisplayController.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysViewController.h"

using namespace ludora;

namespace gallery {

namespace {

/// A list of players that a search narrows to those whose names hold the text.
class Players : public SysTableViewDataSource, public SysSearchBarDelegate {
public:
    std::vector<std::string> all{"Ada Quill", "Bram Holt", "Cleo Marsh", "Dario Venn", "Edda Rook", "Flint Acre"};
    // Starts as a copy of the full list. Members are initialised in the order they are declared,
    // so this one must stay below all.
    std::vector<std::string> found = all;
    // The table that shows found. It is null until SearchScreen sets it, and until then each table
    // that asks is given the full list.
    Ref<SysTableView> results;

    void searchBarTextDidChange(const Ref<SysSearchBar>&, const std::string& text) override { filter(text); }
    // Starts again from all on each call, so shortening the text brings names back. The match is
    // case-sensitive and may fall anywhere in a name: "a" keeps five names but drops Flint Acre,
    // whose only A is a capital. An empty text keeps all six.
    void filter(const std::string& text) {
        found.clear();
        for (const std::string& name : all)
            if (name.find(text) != std::string::npos)
                found.push_back(name);
    }
    // Reads rows(), as the cell method does, so the count and the names come from the same list
    // for each table.
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& table, std::size_t) override {
        return rows(table).size();
    }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        Ref<SysTableViewCell> cell = table->dequeueReusableCellWithIdentifier("player");
        if (!cell)
            cell = make<SysTableViewCell>(SysTableViewCellStyle::defaultStyle, "player");
        // Set for new and reused cells alike, since a reused cell may still hold another player's
        // name. at() throws if the row is past the end of the list.
        cell->textLabel()->setText(rows(table).at(path.row()));
        return cell;
    }

private:
    // Tells the two tables apart by pointer. The result refers to a member, so a later filter()
    // changes what a caller holding it sees.
    const std::vector<std::string>& rows(const Ref<SysTableView>& table) const {
        return table == results ? found : all;
    }
};

/// A screen of players under a search bar, with the search that runs over it. The panel holds
/// what the screen is made of, since nothing else does.
class SearchScreen : public SysView {
public:
    SearchScreen(const DwRect& frame, const std::string& text)
        : SysView(frame)
        , _text(text) {}

    // Builds the parts in the order they depend on each other: the bar and the table, then the
    // search controller that needs the bar and the contents, then the link to its results table,
    // then the text, and activation at the end.
    void didConstruct() override {
        SysView::didConstruct();
        setClipsToBounds(true);
        _contents = make<SysViewController>();
        Ref<SysView> view = _contents->view();
        view->setFrame(bounds());
        auto table = make<SysTableView>(view->bounds());
        table->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        auto bar = make<SysSearchBar>();
        bar->setPlaceholder(std::string("Search players"));
        bar->sizeToFit();
        bar->setDelegate(_players);
        bar->setAutoDisablesCancelButton(false);
        table->setTableHeaderView(bar);
        table->setDataSource(_players);
        view->addSubview(table);
        addSubview(view);

        _search = make<SysSearchDisplayController>(bar, _contents);
        _search->setSearchResultsDataSource(_players);
        // Without this, rows() would take the results table for the plain one and give it every
        // name.
        _players->results = _search->searchResultsTableView();
        bar->setText(_text);
        // Filters directly, so found matches the text whether or not setText() tells the delegate.
        // Running it twice does no harm, as filter() clears the list first.
        _players->filter(_text);
        // Comes last so that found is ready when the results appear: five names for "a", none for
        // "Zed".
        _search->setActive(true);
    }

private:
    std::string _text;
    std::shared_ptr<Players> _players = std::make_shared<Players>();
    Ref<SysViewController> _contents;
    Ref<SysSearchDisplayController> _search;
};

Section searchBars() {
    return {"Search bar", [](double width) {
                Grid grid(width, 340, 44);
                auto empty = make<SysSearchBar>(DwRect{0, 0, 320, 44});
                empty->setPlaceholder(std::string("Search players"));
                grid.add(empty, "empty");
                auto typed = make<SysSearchBar>(DwRect{0, 0, 320, 44});
                typed->setText("Cleo");
                grid.add(typed, "with text");
                auto cancel = make<SysSearchBar>(DwRect{0, 0, 320, 44});
                cancel->setText("Dar");
                // Keeps the cancel button enabled although the bar is not being edited. The
                // embedded bar below leaves this setting alone, and its button shows as disabled.
                cancel->setAutoDisablesCancelButton(false);
                cancel->setShowsCancelButton(true);
                grid.add(cancel, "with cancel");
                auto embedded = make<SysSearchBar>(DwRect{0, 0, 320, 44});
                embedded->setPlaceholder(std::string("Search players"));
                embedded->setUsesEmbeddedAppearance(true);
                embedded->setShowsSeparator(false);
                embedded->setShowsCancelButton(true);
                grid.add(embedded, "embedded, cancel disabled");
                return grid.view();
            }};
}

Section searchDisplay() {
    return {"Search display controller", [](double width) {
                Grid grid(width, 340, 220);
                grid.add(make<SearchScreen>(DwRect{0, 0, 320, 220}, "a"), "results");
                grid.add(make<SearchScreen>(DwRect{0, 0, 320, 220}, "Zed"), "no results");
                return grid.view();
            }};
}

} // namespace

std::vector<Section> searchSections() {
    return {searchBars(), searchDisplay()};
}

} // namespace gallery
